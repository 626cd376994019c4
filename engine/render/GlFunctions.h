/*
 * Holds the table of GL entry points the renderer calls through, together with the single list it
 * is generated from. Expanding the list inside the struct declares the members, and expanding it
 * again in load() fills them, so declaration and lookup cannot drift apart. A context must be
 * current before load() runs. After it returns true, each pointer is set and can be called without
 * a check; after false, the table is only partly filled.
 */
#pragma once
// The GL ES 2.0 entry points the renderer uses, looked up through SDL from the current
// context, so the engine links no GL library of its own. Internal to engine/render.

#include <string>

#include <SDL2/SDL_opengles2.h>

namespace eng {

// Each entry hands X the GL name without its "gl" prefix and the matching pointer type from the
// SDL header. For example, X(Clear, PFNGLCLEARPROC) becomes a member named Clear, and in load() a
// lookup of "glClear". To use another GL function, add one entry here; the member and its lookup
// follow. Each entry is required: one that cannot be found makes load() fail, and the renderer's
// setup with it, so an optional extension does not belong here. Each line except the last needs
// its backslash as the final character, or the list ends early.
#define ENG_GL_FUNCTIONS(X)                                                  \
    X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                                 \
    X(AttachShader, PFNGLATTACHSHADERPROC)                                   \
    X(BindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)                       \
    X(BindBuffer, PFNGLBINDBUFFERPROC)                                       \
    X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                             \
    X(BindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                           \
    X(BindTexture, PFNGLBINDTEXTUREPROC)                                     \
    X(BlendFunc, PFNGLBLENDFUNCPROC)                                         \
    X(BlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)                         \
    X(BufferData, PFNGLBUFFERDATAPROC)                                       \
    X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)               \
    X(Clear, PFNGLCLEARPROC)                                                 \
    X(ClearColor, PFNGLCLEARCOLORPROC)                                       \
    X(ClearStencil, PFNGLCLEARSTENCILPROC)                                   \
    X(ColorMask, PFNGLCOLORMASKPROC)                                         \
    X(CompileShader, PFNGLCOMPILESHADERPROC)                                 \
    X(CreateProgram, PFNGLCREATEPROGRAMPROC)                                 \
    X(CreateShader, PFNGLCREATESHADERPROC)                                   \
    X(DeleteBuffers, PFNGLDELETEBUFFERSPROC)                                 \
    X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)                       \
    X(DeleteProgram, PFNGLDELETEPROGRAMPROC)                                 \
    X(DeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)                     \
    X(DeleteShader, PFNGLDELETESHADERPROC)                                   \
    X(DeleteTextures, PFNGLDELETETEXTURESPROC)                               \
    X(DepthMask, PFNGLDEPTHMASKPROC)                                         \
    X(Disable, PFNGLDISABLEPROC)                                             \
    X(DrawElements, PFNGLDRAWELEMENTSPROC)                                   \
    X(Enable, PFNGLENABLEPROC)                                               \
    X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)             \
    X(Finish, PFNGLFINISHPROC)                                               \
    X(FramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)             \
    X(FramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)                   \
    X(GenBuffers, PFNGLGENBUFFERSPROC)                                       \
    X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                             \
    X(GenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)                           \
    X(GenTextures, PFNGLGENTEXTURESPROC)                                     \
    X(GetError, PFNGLGETERRORPROC)                                           \
    X(GetIntegerv, PFNGLGETINTEGERVPROC)                                     \
    X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                         \
    X(GetProgramiv, PFNGLGETPROGRAMIVPROC)                                   \
    X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                           \
    X(GetShaderiv, PFNGLGETSHADERIVPROC)                                     \
    X(GetString, PFNGLGETSTRINGPROC)                                         \
    X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                       \
    X(LinkProgram, PFNGLLINKPROGRAMPROC)                                     \
    X(PixelStorei, PFNGLPIXELSTOREIPROC)                                     \
    X(ReadPixels, PFNGLREADPIXELSPROC)                                       \
    X(RenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)                     \
    X(Scissor, PFNGLSCISSORPROC)                                             \
    X(ShaderSource, PFNGLSHADERSOURCEPROC)                                   \
    X(StencilFunc, PFNGLSTENCILFUNCPROC)                                     \
    X(StencilMask, PFNGLSTENCILMASKPROC)                                     \
    X(StencilOp, PFNGLSTENCILOPPROC)                                         \
    X(TexImage2D, PFNGLTEXIMAGE2DPROC)                                       \
    X(TexParameteri, PFNGLTEXPARAMETERIPROC)                                 \
    X(Uniform1f, PFNGLUNIFORM1FPROC)                                         \
    X(Uniform1i, PFNGLUNIFORM1IPROC)                                         \
    X(Uniform4f, PFNGLUNIFORM4FPROC)                                         \
    X(UseProgram, PFNGLUSEPROGRAMPROC)                                       \
    X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                     \
    X(Viewport, PFNGLVIEWPORTPROC)

// A null member also carries meaning: the renderer's destructor looks at DeleteTextures to learn
// whether loading got that far, and makes no GL calls when it did not. Keep the null defaults,
// since an uninitialised pointer would pass that test.
struct GlFunctions {
// For the entry Clear this gives: PFNGLCLEARPROC Clear = nullptr. The macro is undefined right
// after use so that it does not leak into files that include this header.
#define ENG_GL_DECLARE(name, type) type name = nullptr;
    ENG_GL_FUNCTIONS(ENG_GL_DECLARE)
#undef ENG_GL_DECLARE

    // From the context current on this thread. False with the first missing name.
    bool load(std::string* missing);
};

} // namespace eng
