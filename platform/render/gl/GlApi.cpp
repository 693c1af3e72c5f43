/*
 * Defines the GL function pointers as null, then fills them in list order from the window's
 * context, stopping at the first one missing; those loaded before it stay set.
 */
#include "platform/render/gl/GlApi.h"

#include "platform/core/Log.h"
#include "platform/render/Window.h"

namespace zk::gl {

#define ZK_GL_DEFINE(type, name) type name = nullptr;
ZK_GL_FUNCTIONS(ZK_GL_DEFINE)
#undef ZK_GL_DEFINE

bool load(const Window& window) {
#define ZK_GL_LOAD(type, name)                                  \
    name = reinterpret_cast<type>(window.glProcAddress(#name)); \
    if (!name) {                                                \
        Log::error("renderer: the GL context has no " #name);   \
        return false;                                           \
    }
    ZK_GL_FUNCTIONS(ZK_GL_LOAD)
#undef ZK_GL_LOAD
    return true;
}

}  // namespace zk::gl
