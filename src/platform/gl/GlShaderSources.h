/*
 * Holds the GLSL text for instanced meshes, a sky that fills the screen and a 2D overlay. Each is
 * a vertex and fragment pair joined by its out and in variables, so renaming or retyping one means
 * changing both stages. The strings carry no #version line; it has to come first in the final
 * source, ahead of the #defines. Attribute locations are fixed here and the vertex setup must use
 * the same numbers.
 */
#pragma once
// GLSL ES 3.00 sources of the built-in shaders. The mesh shaders share one vertex stage and
// one fragment stage; the variant is picked by #defines prepended at compile time
// (LIT, WATER).
namespace platform::gl {

// A matrix attribute takes one location per column, so a_model fills 4 to 7 and a_normalMatrix 8
// to 10. v_depth is measured along the camera's forward axis: with a unit forward vector, a point
// 4 ahead and 3 to the side has depth 4, not 5.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
// Per instance: items that share mesh, material and properties are drawn in one call.
layout(location = 4) in mat4 a_model;
layout(location = 8) in mat3 a_normalMatrix;
uniform mat4 u_viewProj;
uniform vec4 u_mainTexST;
uniform vec3 u_cameraPos;
uniform vec3 u_cameraForward;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out float v_depth;
void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = a_normalMatrix * a_normal;
    v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
    v_color = a_color;
    v_depth = dot(world.xyz - u_cameraPos, u_cameraForward);
    gl_Position = u_viewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
precision highp float;
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in float v_depth;
uniform vec4 u_color;
uniform vec4 u_emission;
uniform sampler2D u_mainTex;
uniform vec3 u_lightDir;     // direction the light travels
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_fogColor;
uniform vec3 u_fog;          // start, end, enabled (0 or 1)
uniform vec3 u_cameraPos;
uniform float u_time;
uniform vec4 u_water;        // ripple speed, ripple scale, ripple strength, unused
uniform vec4 u_foamColor;
out vec4 o_color;

void main() {
    // Mesh UVs start at the bottom of the picture; texture rows start at its top.
    vec4 base = u_color * v_color * texture(u_mainTex, vec2(v_uv.x, 1.0 - v_uv.y));
    vec3 rgb = base.rgb;
#ifdef LIT
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
#ifdef WATER
    vec2 p = v_worldPos.xz * u_water.y;
    float t = u_time * u_water.x;
    float a1 = p.x + t, a2 = 1.3 * p.y - 1.1 * t + 0.4 * p.x, a3 = 0.7 * (p.x + p.y) + 0.6 * t;
    vec2 slope = vec2(cos(a1) + 0.16 * cos(a2) + 0.49 * cos(a3),
                      0.52 * cos(a2) + 0.49 * cos(a3)) * u_water.z;
    n = normalize(n + vec3(-slope.x, 0.0, -slope.y));
    float crest = smoothstep(0.55, 1.0, (sin(a1) + sin(a2) + sin(a3)) / 3.0 * 0.5 + 0.5);
    rgb = mix(rgb, u_foamColor.rgb, crest * u_foamColor.a);
#endif
    float ndl = max(dot(n, -u_lightDir), 0.0);
    rgb *= u_ambient + u_lightColor * ndl;
#ifdef WATER
    vec3 viewDir = normalize(u_cameraPos - v_worldPos);
    vec3 h = normalize(viewDir - u_lightDir);
    rgb += u_lightColor * pow(max(dot(n, h), 0.0), 48.0) * 0.6;
#endif
#endif
    rgb += u_emission.rgb;
    if (u_fog.z > 0.5) {
        float range = max(u_fog.y - u_fog.x, 1e-5);
        float f = u_fog.y > u_fog.x ? clamp((v_depth - u_fog.x) / range, 0.0, 1.0)
                                    : step(u_fog.y, v_depth);
        rgb = mix(rgb, u_fogColor, f);
    }
    o_color = vec4(rgb, base.a);
}
)";

// Full-screen triangle; the fragment stage rebuilds the view direction of each pixel.
inline constexpr const char* kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Unprojects the pixel on the far plane and subtracts the camera position to get a view direction.
// Straight up (dir.y = 1) gives v = 0, the top row; the clamp keeps rounding from pushing asin out
// of its domain. In the gradient, dir.y = 0.25 with exponent 0.5 lands halfway between horizon and
// top colour.
inline constexpr const char* kSkyFragment = R"(
precision highp float;
in vec2 v_ndc;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform vec4 u_topColor;
uniform vec4 u_horizonColor;
uniform vec4 u_bottomColor;
uniform float u_exponent;
uniform float u_useTexture;
uniform sampler2D u_mainTex;
uniform vec4 u_color;
out vec4 o_color;
void main() {
    vec4 far = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_cameraPos);
    vec3 rgb;
    if (u_useTexture > 0.5) {
        // Longitude across, elevation down the rows (top row = zenith).
        float u = atan(dir.z, dir.x) / 6.2831853 + 0.5;
        float v = 0.5 - asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927;
        rgb = texture(u_mainTex, vec2(u, v)).rgb;
    } else if (dir.y >= 0.0) {
        rgb = mix(u_horizonColor.rgb, u_topColor.rgb, pow(dir.y, u_exponent));
    } else {
        rgb = mix(u_horizonColor.rgb, u_bottomColor.rgb, pow(-dir.y, u_exponent));
    }
    o_color = vec4(rgb * u_color.rgb, 1.0);
}
)";

// Screen-space overlay: pixel positions with y down.
inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0,
                       0.0, 1.0);
}
)";

// Vertex colour multiplies the texel, so a white texture yields plain coloured shapes. Unlike the
// mesh stage, v is not flipped here.
inline constexpr const char* kOverlayFragment = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() { o_color = v_color * texture(u_tex, v_uv); }
)";

}  // namespace platform::gl
