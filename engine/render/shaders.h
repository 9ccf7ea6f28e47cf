/*
 * The lit pair turns mesh vertices and per-instance attributes into shaded, fogged pixels, the sky
 * pair fills the background from one triangle, and the UI pair draws rounded boxes, pictures and
 * text. Attribute locations are fixed in the source, so the vertex set-up must use the same
 * numbers. Each vertex stage hands its results on through outputs that the fragment stage must
 * declare with the same name and type. Uniforms are found by name, so renaming one here means
 * changing its lookup too.
 */
#pragma once
// GLSL of the renderer's three programs: lit meshes, the sky, and the UI. Each is written in
// what GLSL 3.30 core and GLSL ES 3.00 share; gl::make_program puts the context's version line on.

namespace engine::shaders {

// The fog's share and a see-through instance's fading are worked out per vertex: they follow
// the distance, which hardly bends across a triangle, and every value a pixel does not compute
// is time a CPU rasteriser saves at each of them.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
layout(location = 7) in vec4 i_color;
layout(location = 8) in vec4 i_params;  // x: emission, y: 1 fades alpha with fog instead of tinting, z: fog on
uniform mat4 u_view_proj;
uniform vec3 u_eye;
uniform vec2 u_fog_range;
// Two values ride in the spare fourth components: a CPU rasteriser sets up and stores every
// interpolated vec4 of every triangle, so three of them cost less than five. The emission is
// the same at each corner, so interpolating it changes nothing.
out vec4 v_to_eye_fog;    // xyz: to the eye; w: how far the colour goes to the fog's
out vec4 v_normal_glow;   // xyz: the normal; w: emission
out vec4 v_color;
void main() {
  mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 w = m * vec4(a_position, 1.0);
  // The inverse transpose of rotation * scale is rotation / scale: no matrix inverse per vertex.
  mat3 r = mat3(m);
  vec3 s2 = vec3(dot(r[0], r[0]), dot(r[1], r[1]), dot(r[2], r[2]));
  vec3 to_eye = u_eye - w.xyz;
  vec4 c = a_color * i_color;
  float f = 0.0;
  if (i_params.z > 0.5 && u_fog_range.y > u_fog_range.x)
    f = clamp((length(to_eye) - u_fog_range.x) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);
  if (i_params.y > 0.5) {
    c.a *= 1.0 - f;
    f = 0.0;
  }
  v_color = c;
  v_to_eye_fog = vec4(to_eye, f);
  v_normal_glow = vec4(r * (a_normal / max(s2, vec3(1e-10))), i_params.x);
  gl_Position = u_view_proj * w;
}
)";

// The light direction is the way light travels, so it is negated to point at the source. The
// ambient blend follows the normal's height: n.y of 0 takes half ground and half sky. The
// highlight is h to the 40th (32 + 8), and its ndl factor keeps it off faces turned from the
// light. Emission 1 shows the base colour unlit, and fog is mixed in last, so glowing meshes fade
// into it as well.
inline constexpr const char* kLitFragment = R"(#version 330 core
in vec4 v_to_eye_fog;
in vec4 v_normal_glow;
in vec4 v_color;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
uniform vec3 u_fog_color;
out vec4 o_color;
void main() {
  vec3 n = normalize(v_normal_glow.xyz);
  vec3 v_to_eye = v_to_eye_fog.xyz;
  vec3 l = -u_light_dir;
  // A reciprocal square root rather than a length and three divisions.
  vec3 v = v_to_eye * inversesqrt(max(dot(v_to_eye, v_to_eye), 1e-12));
  float ndl = max(dot(n, l), 0.0);
  vec3 ambient = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
  // Powers by multiplying: a CPU rasteriser pays for pow() at every pixel.
  float h = max(dot(n, normalize(l + v)), 0.0);
  float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4, h32 = (h8 * h8) * (h8 * h8);
  float shine = h32 * h8 * 0.18 * ndl;
  float t = 1.0 - max(dot(n, v), 0.0);
  float rim = t * t * t * 0.15;
  vec3 base = v_color.rgb;
  vec3 lit = base * (ambient + u_light_color * ndl) + u_light_color * shine + u_ambient_sky * rim;
  o_color = vec4(mix(mix(lit, base, v_normal_glow.w), u_fog_color, v_to_eye_fog.w), v_color.a);
}
)";

// The corners come from gl_VertexID, so no vertex buffer is read and the draw must issue three
// vertices. They are (-1,-1), (3,-1) and (-1,3), whose long edge passes through (1,1), so the
// triangle covers the whole screen. Its depth is exactly the far value, so the depth test must
// accept equality for it to show against a cleared buffer.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 u_inv_view_proj;
uniform vec3 u_eye;
out vec2 v_ndc;
out vec3 v_dir;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_ndc = p;
  // The point on the far plane, relative to the eye and times its w: that is linear across the
  // screen, so the corners' values interpolate to every pixel's exactly, with no matrix there.
  vec4 far = u_inv_view_proj * vec4(p, 1.0, 1.0);
  v_dir = far.xyz - u_eye * far.w;
  // On the far plane: drawn after the solid meshes, it fills only what they left uncovered.
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Upwards the gradient reaches the top colour at y = 0.625 (times 1.6 is 1), downwards the bottom
// colour already at y = -0.2. An orthographic view takes y from the screen height instead, -0.5 to
// 0.5, and gets no sun. u_sun must point towards the sun, opposite to the way light travels. The
// disc is the 400th power (256 + 128 + 16), the wide glow around it the 12th.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 v_ndc;
in vec3 v_dir;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform vec3 u_sun;
uniform int u_ortho;
out vec4 o_color;
void main() {
  vec3 dir = normalize(v_dir);
  float y = u_ortho == 1 ? v_ndc.y * 0.5 : dir.y;
  vec3 c = y >= 0.0 ? mix(u_horizon, u_top, pow(clamp(y * 1.6, 0.0, 1.0), 0.7))
                    : mix(u_horizon, u_bottom, clamp(-y * 5.0, 0.0, 1.0));
  float sun = max(dot(dir, u_sun), 0.0);
  // The sun's powers by multiplying, as in the lit shader: this runs at every pixel of sky.
  float s2 = sun * sun, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
  float s128 = (s32 * s32) * (s32 * s32), s256 = s128 * s128;
  c += vec3(1.0, 0.9, 0.7) * (s256 * s128 * s16 * 0.8 + s8 * s4 * 0.12) * float(u_ortho == 0);
  o_color = vec4(c, 1.0);
}
)";

// Positions are in the units of u_screen, with the origin at the bottom-left since y is not
// flipped: on a screen 1280 wide, x = 320 becomes 0.25 * 2 - 1 = -0.5. Everything else passes
// through unchanged for the fragment stage.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_rect;
layout(location = 4) in vec4 a_style;
layout(location = 5) in vec4 a_outline;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_rect;
out vec4 v_style;
out vec4 v_outline;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_rect = a_rect;
  v_style = a_style;
  v_outline = a_outline;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Adding 0.5 before the cast rounds the interpolated kind. Kind 2 reads a distance field whose
// edge lies at 0.5; style.w moves the outline's edge further out, and the 1e-4 floor keeps
// smoothstep's two limits apart where the field is flat. Otherwise rect.xy is the offset from the
// centre, rect.zw the half size and style.x the corner radius. With half size 50 by 20 and radius
// 8, the point (50, 0) gives q = (8, -12), distance 0 and so half cover.
inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in vec4 v_rect;
in vec4 v_style;
in vec4 v_outline;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
  int kind = int(v_style.y + 0.5);
  if (kind == 2) {
    float d = texture(u_tex, v_uv).r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float edge = 0.5 - v_style.w;
    float outer = v_style.w > 0.0 ? smoothstep(edge - w, edge + w, d) : 0.0;
    vec4 c = mix(vec4(v_outline.rgb, v_outline.a * outer), v_color, fill);
    o_color = c;
    return;
  }
  // Rounded rectangle: signed distance to the corner circle, one pixel of soft edge.
  vec2 q = abs(v_rect.xy) - v_rect.zw + vec2(v_style.x);
  float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_style.x;
  float cover = clamp(0.5 - dist, 0.0, 1.0);
  vec4 c = v_color;
  if (kind == 1) c *= texture(u_tex, v_uv);
  o_color = vec4(c.rgb, c.a * cover);
}
)";

}  // namespace engine::shaders
