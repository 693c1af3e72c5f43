/*
 * Keeps a single list of GL functions and expands it wherever the pointers are declared, defined
 * or loaded, so the three cannot drift apart. The pointers carry the plain GL names inside zk::gl,
 * so a file that opens this namespace calls them like ordinary GL functions. They belong to the
 * process and not to a window: loading for a second window overwrites them. They are null until
 * load fills them, so no GL call may be made before load has returned true.
 */
#pragma once
// The GL entry points the backend uses, loaded at run time from the window's context so the
// same code runs on a GL 3.3 core or a GLES 3.0 context. Only the GL backend's .cpp files
// include this.
#include <GL/glcorearb.h>

namespace zk {
// Declared in zk and not in zk::gl, where it would name a different class. The forward declaration
// is enough because load only takes a reference, so including this header does not pull in
// Window.h.
class Window;
}

namespace zk::gl {

// Each row hands a pointer type and a function name to the macro given as X. The glEnable row thus
// becomes an extern declaration here, a null definition in GlApi.cpp, and there also a lookup of
// the string "glEnable". A new function needs one row, ending in a backslash unless it is the
// last. Every row is required at load time, so list only what both GL 3.3 core and GLES 3.0 have.
// Keep the other delete functions above glDeleteProgram: the backend's destructor tests that one
// pointer to decide whether it may call them all.
#define ZK_GL_FUNCTIONS(X)                                                       \
    X(PFNGLGETSTRINGPROC, glGetString)                                           \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                       \
    X(PFNGLGETERRORPROC, glGetError)                                             \
    X(PFNGLENABLEPROC, glEnable)                                                 \
    X(PFNGLDISABLEPROC, glDisable)                                               \
    X(PFNGLVIEWPORTPROC, glViewport)                                             \
    X(PFNGLSCISSORPROC, glScissor)                                               \
    X(PFNGLCLEARPROC, glClear)                                                   \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                         \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                           \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                           \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                           \
    X(PFNGLCULLFACEPROC, glCullFace)                                             \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                           \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                   \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                         \
    X(PFNGLREADBUFFERPROC, glReadBuffer)                                         \
    X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)                                       \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                       \
    X(PFNGLFINISHPROC, glFinish)                                                 \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                         \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                   \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                         \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                         \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                   \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                               \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                         \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                               \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)               \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                       \
    X(PFNGLVERTEXATTRIB4FPROC, glVertexAttrib4f)                                 \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                     \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                         \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                       \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                 \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                       \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                         \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                   \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                                 \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                   \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                               \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                         \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                               \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                     \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)               \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                 \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                               \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                             \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                       \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                             \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                       \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample) \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                     \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                     \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                   \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                       \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                             \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                     \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                   \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                     \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                       \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                     \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                           \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                   \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                         \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                         \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                           \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                           \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                           \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                           \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                           \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)

// Without extern, every .cpp file including this header would define its own copy of each pointer
// and the program would not link. The one definition is in GlApi.cpp, so a pointer loaded there is
// seen by all users of the header.
#define ZK_GL_DECLARE(type, name) extern type name;
// The helper macro has to exist at this point, where the list is expanded, and not where the list
// is defined. It is undefined right after, so it does not leak into the files that include this
// one.
ZK_GL_FUNCTIONS(ZK_GL_DECLARE)
#undef ZK_GL_DECLARE

// Loads every entry point; false (naming the first missing one in the log) if any is absent.
bool load(const Window& window);

}  // namespace zk::gl
