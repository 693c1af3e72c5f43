/*
 * Holds the GLSL bodies for lit surfaces, depth-only drawing, the sky and the UI, and turns a
 * vertex and fragment pair into a linked program. The bodies carry no version line: compileProgram
 * hands each one to compile, which joins the desktop or ES header, the caller's defines and the
 * body in that order. One set of defines serves both stages, which keeps the outputs of a vertex
 * body in step with the inputs of its fragment body. Either step can fail, and then the driver's
 * message is logged and 0 comes back.
 */
#include "platform/render/gl/GlShaders.h"

#include <vector>

#include "platform/core/Log.h"

namespace zk::gl {

// The world position is worked out once and feeds the shadow, fog and clip outputs. The normal is
// passed on at whatever length uNormalMatrix gives it, since interpolation would change the length
// anyway; kLitFragment normalises it for each pixel.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
#ifdef SHADOWS
uniform mat4 uLightViewProj;
out vec3 vShadow;
#endif
#ifdef FOG
uniform vec3 uCameraPos;
out float vFogDistance;
#endif
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
#ifdef SHADOWS
    // The sun's projection is orthographic: the point's place in the shadow map is affine in
    // the world position, so it is worked out here and interpolates exactly.
    vec4 light = uLightViewProj * world;
    vShadow = light.xyz / light.w * 0.5 + 0.5;
#endif
#ifdef FOG
    // The distance is taken at the corners and interpolated. Fog starts tens of metres away,
    // where that is close to exact: a triangle L metres across at D metres is off by at most
    // about L * L / 8D (7 cm for 4 m at 30 m), a change in the fog's blend of under 1/1000.
    vFogDistance = length(world.xyz - uCameraPos);
#endif
    gl_Position = uViewProj * world;
}
)";

// Built in variants: LIT (the sun and ambient light), SHADOWS (the sun's shadow map, lit only;
// with SOFT_SHADOWS four lookups rather than one) and FOG are defined or not by the program's
// header, so that no fragment pays for a feature
// its draw does not use (software GL runs both sides of a branch on a block of pixels).
const char* const kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
#ifdef LIT
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
#endif
#ifdef SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
#endif
#ifdef FOG
in float vFogDistance;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
#endif
layout(location = 0) out vec4 oColor;

#ifdef SHADOWS
float shadowLight(float ndl) {
    vec3 p = vShadow;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    // Steeper light on the surface needs more bias against acne.
    float bias = uShadowTexel * (1.0 + 2.0 * (1.0 - ndl));
#ifndef SOFT_SHADOWS
    return mix(1.0, texture(uShadowMap, vec3(p.xy, p.z - bias)), uShadowStrength);
#else
    float lit = 0.0;
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
    return mix(1.0, lit * 0.25, uShadowStrength);
#endif
}
#endif

void main() {
    vec4 albedo = texture(uMainTex, vUv) * uColor * vColor;
    vec3 c = albedo.rgb;
#ifdef LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
#ifdef SHADOWS
    ndl *= shadowLight(ndl);
#endif
    c = albedo.rgb * (ambient + uLightColor * ndl);
#endif
#ifdef FOG
    float f = clamp((vFogDistance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    c = mix(c, uFogColor, f);
#endif
    oColor = vec4(c, albedo.a);
}
)";

// The position sits at location 0 as in kLitVertex, and the matrices have the same names and
// order, so a vertex array set up for the lit shader can feed this one too.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// Empty because the depth test writes gl_FragCoord.z by itself; no colour output is declared.
const char* const kDepthFragment = R"(
void main() {
}
)";

// The sky is drawn after the opaque surfaces, at the far plane behind them, so only the pixels
// they leave open run its fragment shader. The view ray is worked out at the three corners: the
// points of the near and far planes under a screen point are affine in it, so their difference
// interpolates exactly and each pixel only normalises it.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    // One triangle covering the viewport.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 0.999999, 1.0);
}
)";

// h runs from -1 straight down to 1 straight up, 0 being the horizon. The curves make the colour
// change fastest near the horizon: at h = 0.25 the square root already gives 0.5, half way to
// uTop, and at h = -0.25 the power gives about 0.62 of uBottom. The test on h also keeps negative
// numbers out of sqrt and pow.
const char* const kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
layout(location = 0) out vec4 oColor;
void main() {
    float h = normalize(vDir).y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uTop, sqrt(h)) : mix(uHorizon, uBottom, pow(-h, 0.35));
    oColor = vec4(c, 1.0);
}
)";

// Positions run from 0 to uScreen with y upwards, as clip space does, so nothing is flipped. With
// uScreen.x = 800, x = 200 becomes 0.25 * 2 - 1 = -0.5.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The vertex colour multiplies all four channels, so its alpha fades the image as well; a white
// texture leaves the plain vertex colour.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uImage;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = texture(uImage, vUv) * vColor;
}
)";

namespace {
// Returns a shader object the caller must delete, or 0 after logging the driver's message with
// `name`.
GLuint compile(GLenum kind, const char* body, bool es, const std::string& defines,
               const std::string& name) {
    // The version line has to come before everything else in the source. ES gives fragment shaders
    // no default precision for float, and neither stage one for sampler2DShadow, so the header
    // states them.
    const char* header = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                              "precision highp sampler2DShadow;\n"
                            : "#version 330 core\n";
    // The null length array below makes GL read each part up to its terminating zero. Parts are
    // joined with nothing between them, so `defines` must end in a newline or its last line would
    // run into the body.
    const char* parts[] = {header, defines.c_str(), body};
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The extra byte keeps the buffer non-empty and zero-terminated even when the driver
        // reports a log length of 0.
        std::vector<char> log(static_cast<std::size_t>(len) + 1);
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::error("renderer: shader '" + name + "' does not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint compileProgram(const char* vertex, const char* fragment, bool es, const std::string& name,
                      const std::string& defines) {
    // Both stages are compiled before either result is looked at, so one run logs the errors of
    // both.
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, es, defines, name);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, es, defines, name);
    if (!vs || !fs) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them when the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    // Linking can fail though both stages compiled, for instance when the fragment body reads an
    // input the vertex body does not declare with the same type.
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len) + 1);
        glGetProgramInfoLog(p, len, nullptr, log.data());
        Log::error("renderer: shader '" + name + "' does not link: " + log.data());
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace zk::gl
