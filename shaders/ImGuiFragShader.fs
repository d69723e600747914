#version 330 core
// Editor windows: the vertex colour times the atlas (or image) texel.
uniform sampler2D Texture;
in vec2 fragUV;
in vec4 fragColor;
out vec4 outColor;
void main() {
  outColor = fragColor * texture(Texture, fragUV.st);
}
