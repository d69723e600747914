#version 330 core
// Sprites and lines: the unit quad (or line) placed by the object's scale,
// rotation and position, then by the camera.
layout (location = 0) in vec3 aPos;
layout (location = 1) in vec4 aColor;
layout (location = 2) in vec2 aTexCoord;

uniform mat3 scale;
uniform mat3 rotate;
uniform mat3 translate;
uniform mat3 camScale;
uniform mat3 camTranslate;

out vec4 vertexColor;
out vec2 texCoord;

void main() {
  vec3 p = camTranslate * translate * camScale * rotate * scale * vec3(aPos.xy, 1.0);
  gl_Position = vec4(p.xy, 0.0, 1.0);
  vertexColor = aColor;
  texCoord = aTexCoord;
}
