#version 330
// Particle points: world position to the square viewport, as the sprite pass
// maps it; the point size follows the particle's size factor, the effect's
// sprite scale and the camera zoom.
layout(location = 0) in vec4 vertexPosition;
layout(location = 1) in vec4 vertexColor;
layout(location = 2) in vec4 vertexSize;

uniform vec2 camPos;
uniform float camUnit;
uniform float spriteScale;

out vec4 particleColor;

void main() {
  gl_Position = vec4(vertexPosition.xy / camUnit - camPos, 0.0, 1.0);
  gl_PointSize = max(1.0, vertexSize.x * spriteScale * 2.0 / camUnit);
  particleColor = vertexColor;
}
