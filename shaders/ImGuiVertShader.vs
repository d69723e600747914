#version 330 core
// Editor windows: ImGui's vertices in window pixels, placed by ProjMtx.
uniform mat4 ProjMtx;
in vec2 Position;
in vec2 UV;
in vec4 Color;
out vec2 fragUV;
out vec4 fragColor;
void main() {
  fragUV = UV;
  fragColor = Color;
  gl_Position = ProjMtx * vec4(Position.xy, 0.0, 1.0);
}
