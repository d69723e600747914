#version 330
// A point sprite: the particle texture tinted by the particle's colour.
in vec4 particleColor;
uniform sampler2D tex;
out vec4 fragColor;

void main() {
  fragColor = texture(tex, gl_PointCoord) * particleColor;
}
