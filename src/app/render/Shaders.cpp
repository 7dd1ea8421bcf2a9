/*
 * GLSL sources for meshes, the sky and world text, without a version line: LinkProgram puts that
 * and the defines in front. One mesh pair serves several programs, with LIT, UNLIT, BUILDING,
 * LIGHT_SLOTS and FOG_MODE choosing the code at compile time. Work is moved from the pixel to the
 * vertex where it can be, so the outputs of a vertex shader and the inputs of its fragment shader
 * must change together, under the same conditions. Attribute locations are fixed here and the
 * vertex setup has to match them.
 */
#include "app/render/Shaders.h"

namespace sky::shaders {

// The lengths of the model matrix's columns are the object's scale, which turns the unit mesh into
// metres for the facade. A face 10 wide with params2.y = 3 gets floor(10 / 3 + 0.5) = 3 columns,
// stretched to fill it; params2.x and params2.y are divisors and must be above zero for buildings.
// The seed comes from the object's position, so a building that moves changes its lit windows.
// With LIT and no light slots, v_light carries the finished colour, emission included, and the
// fragment shader must not multiply by v_color again.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_color;
layout(location = 8) in vec4 i_params0;
layout(location = 9) in vec4 i_params1;
layout(location = 10) in vec4 i_params2;

uniform mat4 u_viewProj;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;

out vec3 v_world;
out vec3 v_normal;
out vec3 v_light;  // sky, ground and sun: per vertex, exact on flat faces and cheap per pixel
out vec4 v_color;
flat out vec4 v_params0;
flat out vec4 v_params1;
#ifdef BUILDING
// Everything constant over a face is worked out here once; a pixel only reads it.
out vec2 v_cell;              // window cells: columns across the face, floors up it
flat out vec3 v_faceNormal;   // in the world
flat out vec2 v_face;         // floors of the face; 1 for a roof or underside
flat out uint v_seed;         // which of the face's windows are lit
#endif

#ifdef BUILDING
void FacadeInputs(vec3 scale, vec4 params2, float seed) {
    vec3 n = a_normal;
    vec3 p = a_position * scale;  // metres along the object's own faces
    bool sideX = abs(n.x) > 0.5;
    float width = sideX ? scale.z : scale.x;
    float u = (sideX ? p.z : p.x) + width * 0.5;
    float h = p.y + scale.y * 0.5;
    // Floors of params2.x metres, columns fitted to each face near params2.y metres.
    float cols = max(1.0, floor(width / params2.y + 0.5));
    v_cell = vec2(u * cols / width, h / params2.x);
    v_faceNormal = v_normal;
    v_face = vec2(floor(scale.y / params2.x), abs(n.y) > 0.5 ? 1.0 : 0.0);
    // Each face of each building draws its own pattern of lit windows.
    v_seed = uint(int(floor((n.x * 3.0 + n.z * 7.0 + seed) * 64.0))) * 0x9E3779B9u;
}
#endif

void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    mat3 m3 = mat3(model);
    // Inverse transpose of rotation * scale without inverting: m3 * n / scale^2.
    vec3 scale = vec3(length(m3[0]), length(m3[1]), length(m3[2]));
    v_normal = normalize(m3 * (a_normal / max(scale * scale, vec3(1e-12))));
    v_light = mix(u_ambientGround, u_ambientSky, v_normal.y * 0.5 + 0.5) + u_sunColor * max(dot(v_normal, -u_sunDir), 0.0);
    v_world = world.xyz;
    v_color = a_color * i_color;
#if defined(LIT) && LIGHT_SLOTS == 0
    // Without lamps the whole colour is per vertex, exact on flat faces like the light.
    v_light = v_color.rgb * v_light + i_params0.rgb;
#endif
    v_params0 = i_params0;
    v_params1 = i_params1;
    // A per-building seed from where it stands, so neighbours light different windows.
    v_params1.w += fract(sin(dot(model[3].xyz, vec3(12.9898, 78.233, 37.719))) * 43758.5453) * 97.0;
#ifdef BUILDING
    FacadeInputs(scale, i_params2, v_params1.w);
#endif
    gl_Position = u_viewProj * world;
}
)";

// The light loop runs over all LIGHT_SLOTS, so slots without a light must be filled to add
// nothing. At distance 5 with range 10 a light falls to 0.5 squared, 0.25. Hash keeps 24 bits,
// giving 0 up to just under 1, and a window is lit when that is at most v_params0.w. A face 13
// high with floors of 3 has v_face.x = 4: rows 1 to 3 get windows, row 0 and the rest above stay
// solid. Blending to the average starts at 0.2 cells per pixel and is complete at 0.5.
const char* const kMeshFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec3 v_light;
in vec4 v_color;
flat in vec4 v_params0;
flat in vec4 v_params1;
#ifdef BUILDING
in vec2 v_cell;
flat in vec3 v_faceNormal;
flat in vec2 v_face;
flat in uint v_seed;
#endif

uniform vec3 u_cameraPos;
uniform vec3 u_ambientSky;
uniform vec4 u_fogParams;  // start, end, density, 1 / (end - start); the formula is FOG_MODE (0 off, 1 linear, 2 exp, 3 exp2)
uniform vec3 u_fogColor;
// LIGHT_SLOTS is fixed per program variant: a constant loop the software rasteriser
// unrolls, where a uniform count cost it a gather per pixel and light.
#if LIGHT_SLOTS > 0
uniform vec4 u_lightPos[LIGHT_SLOTS];    // xyz, range
uniform vec4 u_lightDir[LIGHT_SLOTS];    // xyz, 1 for a spot
uniform vec4 u_lightColor[LIGHT_SLOTS];  // rgb
uniform vec4 u_lightCone[LIGHT_SLOTS];   // cos outer, cos inner
#endif

layout(location = 0) out vec4 o_color;

vec3 Lighting(vec3 p) {
    vec3 c = v_light;
#if LIGHT_SLOTS > 0
    vec3 n = normalize(v_normal);
    for (int i = 0; i < LIGHT_SLOTS; ++i) {
        vec3 d = u_lightPos[i].xyz - p;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float fall = clamp(1.0 - dist / u_lightPos[i].w, 0.0, 1.0);
        fall *= fall;
        if (u_lightDir[i].w > 0.5) {
            float cosA = dot(-l, u_lightDir[i].xyz);
            fall *= smoothstep(u_lightCone[i].x, u_lightCone[i].y, cosA);
        }
        c += u_lightColor[i].rgb * fall * max(dot(n, l), 0.0);
    }
#endif
    return c;
}

vec3 Fog(vec3 color, float d) {
#if FOG_MODE == 0
    return color;
#else
#if FOG_MODE == 1
    float f = clamp((u_fogParams.y - d) * u_fogParams.w, 0.0, 1.0);
#elif FOG_MODE == 2
    float f = exp(-u_fogParams.z * d);
#else
    float f = exp(-(u_fogParams.z * d) * (u_fogParams.z * d));
#endif
    return mix(u_fogColor, color, f);
#endif
}

#ifdef BUILDING
// An integer hash: a software rasteriser pays for sin by a long polynomial per pixel.
float Hash(vec2 id, uint seed) {
    uint h = uint(int(id.x)) * 0x85EBCA77u ^ uint(int(id.y)) * 0xC2B2AE3Du ^ seed;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return float(h >> 8) * (1.0 / 16777216.0);
}

// Facade with a grid of windows; a random share (v_params0.w) of them lit. toEye is the
// pixel's offset from the camera and dist its length.
vec3 Facade(vec3 base, vec3 light, vec3 toEye, float dist) {
    if (v_face.y > 0.5) return base * light * 0.85;  // roof and underside
    vec2 cell = v_cell;
    vec2 id = floor(cell);
    vec2 f = cell - id;
    vec2 lo = vec2(0.16, 0.26), hi = vec2(0.84, 0.86);
    vec2 aa = max(fwidth(cell), vec2(1e-4));
    // Window edges ramp over a pixel each side.
    vec2 k = 0.5 / aa;
    vec2 inside = clamp((f - lo) * k + 0.5, 0.0, 1.0) * clamp((hi - f) * k + 0.5, 0.0, 1.0);
    float band = (id.y < 1.0 || id.y >= v_face.x) ? 0.0 : 1.0;  // solid lobby and parapet bands
    float mask = inside.x * inside.y * band;
    float r = Hash(id, v_seed);
    float lit = step(r, v_params0.w);
    float fr = 1.0 - abs(dot(toEye, v_faceNormal)) / max(dist, 1e-4);
    float fresnel = fr * fr * fr;
    vec3 glass = v_params1.rgb * light * 0.8 + u_ambientSky * fresnel * 0.45;
    vec3 window = mix(glass, v_params0.rgb * (0.8 + 0.35 * fract(r * 13.0)), lit);
    // Far away a cell shrinks below a few pixels: blend to its average, no shimmer.
    float tiny = clamp((max(aa.x, aa.y) - 0.2) / 0.3, 0.0, 1.0);
    vec3 average = mix(base * light, mix(glass, v_params0.rgb, v_params0.w * 0.7), 0.42 * band);
    vec3 near = mix(base * light, window, mask);
    return mix(near, average, tiny);
}
#endif

void main() {
    vec4 base = v_color;
#if defined(UNLIT)
    vec3 color = base.rgb;
#if FOG_MODE != 0
    float dist = distance(v_world, u_cameraPos);
#endif
#elif defined(BUILDING)
    vec3 toEye = v_world - u_cameraPos;
    float dist = length(toEye);
    vec3 color = Facade(base.rgb, Lighting(v_world), toEye, dist);
#elif LIGHT_SLOTS == 0
    vec3 color = v_light;
#if FOG_MODE != 0
    float dist = distance(v_world, u_cameraPos);
#endif
#else
    vec3 color = base.rgb * Lighting(v_world) + v_params0.rgb;
#if FOG_MODE != 0
    float dist = distance(v_world, u_cameraPos);
#endif
#endif
#if FOG_MODE != 0
    color = Fog(color, dist);
#endif
    o_color = vec4(color, base.a);
}
)";

// v_ray is left unnormalised because only the raw offset interpolates linearly; the fragment
// shader normalises it. The division by far.w must also happen here, before interpolation.
// u_invViewProj has to be the inverse of a matrix in GL clip space, where z = 1 is the far plane.
const char* const kSkyVertex = R"(
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
out vec3 v_ray;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    // The view ray to the far plane is linear across the screen: worked out per corner.
    vec4 far = u_invViewProj * vec4(p, 1.0, 1.0);
    v_ray = far.xyz / far.w - u_cameraPos;
    // Just inside the far plane: drawn after the opaque pass, only where nothing else is.
    gl_Position = vec4(p, 0.99999, 1.0);
}
)";

// Both branches give u_horizon at y = 0, so there is no seam. The square root leaves the horizon
// colour quickly: y = 0.25 is already halfway to the zenith. u_sunDir points the way the light
// travels, hence the minus. The 900th power makes a small disc and the 12th a wide glow: at a
// cosine of 0.99 the disc has all but vanished, while the glow still adds about 0.11 of the sun
// colour.
const char* const kSkyFragment = R"(
in vec3 v_ray;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
uniform vec3 u_ground;
uniform float u_exposure;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
layout(location = 0) out vec4 o_color;

void main() {
    vec3 dir = normalize(v_ray);
    float y = dir.y;
    vec3 c;
    if (y >= 0.0) c = mix(u_horizon, u_zenith, sqrt(y));
    // Below the horizon the view ends in haze first (where fogged ground ends), ground further down.
    else c = mix(u_horizon, u_ground, smoothstep(0.0, 0.6, -y));
    float s = max(dot(dir, -u_sunDir), 0.0);
    float s4 = s * s;
    s4 *= s4;
    c += u_sunColor * (pow(s, 900.0) * 3.0 + s4 * s4 * s4 * 0.12);
    o_color = vec4(c * u_exposure, 1.0);
}
)";

// There is no model matrix, so glyph corners must arrive already placed in the world.
const char* const kTextVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Glyph coverage is read from the red channel. The colour is not multiplied by alpha, so blending
// has to use source alpha. A cut of 0 discards nothing. The cut tests coverage times the text's
// own alpha: with a cut of 0.5, coverage 0.8 at alpha 0.5 gives 0.4 and is dropped, so faded text
// leaves no depth.
const char* const kTextFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_font;
uniform float u_alphaCut;  // the depth pass keeps only the solid part of each glyph
layout(location = 0) out vec4 o_color;
void main() {
    float a = texture(u_font, v_uv).r * v_color.a;
    if (a < u_alphaCut) discard;
    o_color = vec4(v_color.rgb, a);
}
)";

}  // namespace sky::shaders
