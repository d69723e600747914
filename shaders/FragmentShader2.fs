#version 330 core
// The sprite's texel tinted by its colour, or the colour alone for lines.
in vec4 vertexColor;
in vec2 texCoord;

uniform sampler2D spriteTexture;
uniform vec4 userColor;
uniform int texOn;

out vec4 FragColor;

void main() {
  if (texOn == 1) {
    FragColor = texture(spriteTexture, texCoord) * userColor * vertexColor;
  } else {
    FragColor = userColor * vertexColor;
  }
}
