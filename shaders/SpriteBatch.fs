#version 330 core
// A batched sprite's texel tinted by its colour (VertexShader2's sprites
// with "texOn" 1 and a white quad).
flat in vec4 spriteColor;
in vec2 texCoord;

uniform sampler2D spriteTexture;

out vec4 FragColor;

void main() {
  FragColor = texture(spriteTexture, texCoord) * spriteColor;
}
