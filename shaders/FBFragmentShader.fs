#version 330 core
// Post effects over the drawn world.
//  0  the picture as drawn
//  1  a red pulse of pain, strength `size` (0..1)
//  2  night: darkness beyond `intensity` pixels of the player
//  3  heat shimmer, strength `size`
//  4  pause and slowed time: colours drain and turn cold, and a dusk closes
//     in around the player from `intensity` pixels out
//  5  a zoom on the player by `scale`
in vec2 texCoord;

uniform sampler2D screenTexture;
uniform vec2 playerPos;   // 0..1 of the window, origin bottom left
uniform int effect;
uniform float intensity;  // pixels
uniform float size;
uniform float scale;

out vec4 FragColor;

float PixelsFromPlayer(vec2 uv) {
  vec2 texels = vec2(textureSize(screenTexture, 0));
  return length((uv - playerPos) * texels);
}

void main() {
  vec3 colour = texture(screenTexture, texCoord).rgb;
  if (effect == 1) {
    float pulse = clamp(size, 0.0, 1.0);
    colour = mix(colour, vec3(colour.r * 0.6 + 0.4, colour.g * 0.3, colour.b * 0.3), pulse);
  } else if (effect == 2) {
    float d = PixelsFromPlayer(texCoord);
    float light = 1.0 - smoothstep(intensity * 0.6, max(intensity, 1.0), d);
    colour *= mix(0.08, 1.0, light);
  } else if (effect == 3) {
    vec2 uv = texCoord;
    uv.x += sin(uv.y * 60.0 + size * 6.0) * 0.003 * max(size, 1.0);
    colour = texture(screenTexture, uv).rgb;
  } else if (effect == 4) {
    float grey = dot(colour, vec3(0.299, 0.587, 0.114));
    vec3 cold = vec3(grey * 0.75, grey * 0.85, grey * 1.05 + 0.06);
    float d = PixelsFromPlayer(texCoord);
    float dusk = smoothstep(max(intensity, 1.0), max(intensity, 1.0) * 3.0, d);
    colour = mix(cold, cold * 0.45, dusk);
  } else if (effect == 5) {
    float z = scale != 0.0 ? scale : 1.0;
    vec2 uv = playerPos + (texCoord - playerPos) / z;
    colour = texture(screenTexture, uv).rgb;
  }
  FragColor = vec4(colour, 1.0);
}
