#version 330 core
// Sprites drawn many to a draw call: each vertex carries its sprite's scale,
// rotation (cos, sin), translation and colour, and the position is worked
// out exactly as VertexShader2.vs does from its per-sprite uniforms, so a
// batch lands on the pixels the one-sprite draws would.
// The unit quad's corner comes from the vertex's number within its sprite
// (the batch numbers them 0-3 per sprite, as the quad's vertices go).
layout (location = 0) in vec2 aTexCoord;
layout (location = 1) in vec4 aColor;
layout (location = 2) in vec2 aScale;
layout (location = 3) in vec2 aRotate;
layout (location = 4) in vec2 aTranslate;

const vec2 kCorners[4] = vec2[4](vec2(-0.5, -0.5), vec2(-0.5, 0.5), vec2(0.5, 0.5), vec2(0.5, -0.5));

uniform mat3 camScale;
uniform mat3 camTranslate;

flat out vec4 spriteColor;
out vec2 texCoord;

void main() {
  mat3 scale = mat3(aScale.x, 0.0, 0.0, 0.0, aScale.y, 0.0, 0.0, 0.0, 1.0);
  mat3 rotate = mat3(aRotate.x, -aRotate.y, 0.0, aRotate.y, aRotate.x, 0.0, 0.0, 0.0, 1.0);
  mat3 translate = mat3(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, aTranslate.x, aTranslate.y, 1.0);
  vec3 p = camTranslate * translate * camScale * rotate * scale * vec3(kCorners[gl_VertexID & 3], 1.0);
  gl_Position = vec4(p.xy, 0.0, 1.0);
  spriteColor = aColor;
  texCoord = aTexCoord;
}
