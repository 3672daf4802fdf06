/*
 * Builds a GLES context through EGL without a window. Create checks the client extensions, opens
 * and initialises the display, checks the display's own extensions, then creates the context and
 * makes it current; each step relies on the one before. A failed step stores its reason through
 * Fail and returns null. Once the object holds the handles, its destructor takes care of the
 * context.
 */
#include "platform/gl/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <fmt/format.h>
#include <cstring>

namespace platform::gl {
namespace {

// Matches whole names only, since one extension name can be the start of another. Looking for
// "EGL_A" in "EGL_AB EGL_A" rejects the first hit because 'B' follows it, then accepts the second
// at the end of the string. A null list counts as empty.
bool HasExtension(const char* list, const char* name) {
    if (!list)
        return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name)) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    }
    return false;
}

void Fail(std::string* error, const std::string& why) {
    if (error)
        *error = why;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* error) {
    // Asking without a display returns the client extensions, or null where EGL can't list them,
    // which HasExtension treats as not found.
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
        Fail(error, "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
        return nullptr;
    }
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) {
        Fail(error, "eglGetPlatformDisplayEXT is missing");
        return nullptr;
    }
    EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        Fail(error,
             fmt::format("cannot initialise the surfaceless EGL display (0x{:x})", eglGetError()));
        return nullptr;
    }
    const char* ext = eglQueryString(display, EGL_EXTENSIONS);
    if (!HasExtension(ext, "EGL_KHR_no_config_context") ||
        !HasExtension(ext, "EGL_KHR_surfaceless_context")) {
        eglTerminate(display);
        Fail(error, "EGL lacks configless or surfaceless contexts");
        return nullptr;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                 EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        // The message is built before eglTerminate, because eglGetError reports only the latest
        // EGL call and would lose the reason for the failure.
        Fail(error, fmt::format("cannot create a GLES 3.0 context (0x{:x})", eglGetError()));
        eglTerminate(display);
        return nullptr;
    }
    std::unique_ptr<OffscreenContext> out(new OffscreenContext());
    out->_display = display;
    out->_context = context;
    // If this fails, leaving the function destroys out and with it the context, after the error
    // code has been read.
    if (!out->MakeCurrent()) {
        Fail(error,
             fmt::format("cannot make the offscreen context current (0x{:x})", eglGetError()));
        return nullptr;
    }
    return out;
}

OffscreenContext::~OffscreenContext() {
    if (!_display)
        return;
    // Unbinds only when this very context is current, so destroying the object leaves another
    // context on the thread in place.
    if (eglGetCurrentContext() == static_cast<EGLContext>(_context)) {
        eglMakeCurrent(static_cast<EGLDisplay>(_display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                       EGL_NO_CONTEXT);
    }
    if (_context)
        eglDestroyContext(static_cast<EGLDisplay>(_display), static_cast<EGLContext>(_context));
    // The display is shared process-wide by EGL; terminating it would pull it from under any
    // other context on it, so it is left initialised.
}

bool OffscreenContext::MakeCurrent() {
    return eglMakeCurrent(static_cast<EGLDisplay>(_display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                          static_cast<EGLContext>(_context)) == EGL_TRUE;
}

std::string OffscreenContext::RendererName() const {
    // glGetString gives null when no context is current; a std::string must not be built from
    // that.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

bool OffscreenContext::AnyCurrent() {
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

}  // namespace platform::gl
