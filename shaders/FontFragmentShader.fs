#version 330
// The text colour, its alpha scaled by the glyph's coverage (red channel).
in vec2 glyphUV;
uniform sampler2D glyph;
uniform vec4 textColor;
out vec4 fragColor;

void main() {
  fragColor = vec4(textColor.rgb, textColor.a * texture(glyph, glyphUV).r);
}
