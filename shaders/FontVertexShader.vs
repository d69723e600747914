#version 330
// Glyph quads in text canvas units: xy position, zw texture coordinates.
layout(location = 0) in vec4 vertex;
uniform mat4 projection;
out vec2 glyphUV;

void main() {
  gl_Position = projection * vec4(vertex.xy, 0.0, 1.0);
  glyphUV = vertex.zw;
}
