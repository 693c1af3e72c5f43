#pragma once
// The backend's shaders. Their bodies keep to what GLSL 3.30 core and GLSL ES 3.00 both
// accept (no implicit int-to-float conversions, explicit precision in the ES header), so the
// only difference between the two is the header compileProgram puts in front.
#include <string>

#include "platform/render/gl/GlApi.h"

namespace zk::gl {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// 0 (with the compiler's message in the log) when it does not build. `defines` ("#define LIT\n"
// lines) goes after the version header, before both bodies.
GLuint compileProgram(const char* vertex, const char* fragment, bool es, const std::string& name,
                      const std::string& defines = {});

}  // namespace zk::gl
