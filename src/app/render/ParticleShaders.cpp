#include "app/render/Shaders.h"

namespace sky::shaders {

// Camera-facing quads: a strip of four corners shared by every instance (a buffer of
// its own: some WebGL 2 browsers refuse a draw whose every attribute is instanced).
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 i_positionSize;
layout(location = 1) in vec4 i_color;
layout(location = 2) in vec2 a_corner;
uniform mat4 u_viewProj;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
out vec2 v_corner;
out vec4 v_color;
void main() {
    vec2 c = a_corner;
    v_corner = c;
    v_color = i_color;
    vec3 p = i_positionSize.xyz + (u_cameraRight * c.x + u_cameraUp * c.y) * (i_positionSize.w * 0.5);
    gl_Position = u_viewProj * vec4(p, 1.0);
}
)";

// A soft round sprite: a hot core that fades smoothly to nothing at the quad's rim.
const char* const kParticleFragment = R"(
in vec2 v_corner;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() {
    float r2 = dot(v_corner, v_corner);
    if (r2 >= 1.0) discard;
    float edge = 1.0 - r2;
    float body = edge * sqrt(edge);
    float core = 1.0 - smoothstep(0.0, 0.12, r2);
    vec3 rgb = mix(v_color.rgb, vec3(1.0), core * 0.6);
    o_color = vec4(rgb, v_color.a * min(1.0, body * 1.15));
}
)";

}  // namespace sky::shaders
