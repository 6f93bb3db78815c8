/*
 * One macro list drives both the struct's members and the lookups in Load, so the two cannot drift
 * apart. A table starts with null pointers and becomes usable once Load, run with a context
 * current, answers an empty string. The program-binary functions stay outside the list because a
 * context may lack them without Load failing.
 */
#pragma once
// The GL entry points the renderer uses, looked up from the current context. Both context kinds
// we open (OpenGL ES 3.0 and desktop OpenGL 3.3 core) have every one of them, so one table
// serves both. Internal to platform/render.
#ifndef GL_GLES_PROTOTYPES
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl3.h>

#include <string>

namespace Engine {

// Each row gives a function's name twice: in capitals to form its pointer type, and in GL's own
// case to form the member and, after "gl", the string looked up. X(GETERROR, GetError) yields type
// PFNGLGETERRORPROC, member GetError and lookup "glGetError". A misspelt first part does not
// compile, but a misspelt second part may show only when Load fails. Every row is a required
// function: one null answer makes Load fail.
#define TARNFELL_GL_FUNCTIONS(X)                        \
    X(GETSTRING, GetString)                             \
    X(GETINTEGERV, GetIntegerv)                         \
    X(GETERROR, GetError)                               \
    X(VIEWPORT, Viewport)                               \
    X(CLEARCOLOR, ClearColor)                           \
    X(CLEAR, Clear)                                     \
    X(ENABLE, Enable)                                   \
    X(DISABLE, Disable)                                 \
    X(DEPTHFUNC, DepthFunc)                             \
    X(DEPTHMASK, DepthMask)                             \
    X(CULLFACE, CullFace)                               \
    X(FRONTFACE, FrontFace)                             \
    X(BLENDFUNCSEPARATE, BlendFuncSeparate)             \
    X(SCISSOR, Scissor)                                 \
    X(CREATESHADER, CreateShader)                       \
    X(SHADERSOURCE, ShaderSource)                       \
    X(COMPILESHADER, CompileShader)                     \
    X(GETSHADERIV, GetShaderiv)                         \
    X(GETSHADERINFOLOG, GetShaderInfoLog)               \
    X(DELETESHADER, DeleteShader)                       \
    X(CREATEPROGRAM, CreateProgram)                     \
    X(ATTACHSHADER, AttachShader)                       \
    X(BINDATTRIBLOCATION, BindAttribLocation)           \
    X(LINKPROGRAM, LinkProgram)                         \
    X(GETPROGRAMIV, GetProgramiv)                       \
    X(GETPROGRAMINFOLOG, GetProgramInfoLog)             \
    X(DELETEPROGRAM, DeleteProgram)                     \
    X(USEPROGRAM, UseProgram)                           \
    X(GETUNIFORMLOCATION, GetUniformLocation)           \
    X(UNIFORM1I, Uniform1i)                             \
    X(UNIFORM1F, Uniform1f)                             \
    X(UNIFORM2F, Uniform2f)                             \
    X(UNIFORM3F, Uniform3f)                             \
    X(UNIFORMMATRIX3FV, UniformMatrix3fv)               \
    X(UNIFORMMATRIX4FV, UniformMatrix4fv)               \
    X(GENVERTEXARRAYS, GenVertexArrays)                 \
    X(BINDVERTEXARRAY, BindVertexArray)                 \
    X(DELETEVERTEXARRAYS, DeleteVertexArrays)           \
    X(GENBUFFERS, GenBuffers)                           \
    X(BINDBUFFER, BindBuffer)                           \
    X(BUFFERDATA, BufferData)                           \
    X(BUFFERSUBDATA, BufferSubData)                     \
    X(DELETEBUFFERS, DeleteBuffers)                     \
    X(ENABLEVERTEXATTRIBARRAY, EnableVertexAttribArray) \
    X(VERTEXATTRIBPOINTER, VertexAttribPointer)         \
    X(DRAWARRAYS, DrawArrays)                           \
    X(DRAWARRAYSINSTANCED, DrawArraysInstanced)         \
    X(VERTEXATTRIBDIVISOR, VertexAttribDivisor)         \
    X(DRAWELEMENTS, DrawElements)                       \
    X(GENTEXTURES, GenTextures)                         \
    X(BINDTEXTURE, BindTexture)                         \
    X(TEXIMAGE2D, TexImage2D)                           \
    X(TEXSUBIMAGE2D, TexSubImage2D)                     \
    X(TEXPARAMETERI, TexParameteri)                     \
    X(DELETETEXTURES, DeleteTextures)                   \
    X(ACTIVETEXTURE, ActiveTexture)                     \
    X(PIXELSTOREI, PixelStorei)                         \
    X(READPIXELS, ReadPixels)                           \
    X(READBUFFER, ReadBuffer)                           \
    X(BINDFRAMEBUFFER, BindFramebuffer)                 \
    X(FLUSH, Flush)                                     \
    X(FINISH, Finish)

// When Load answers a name, the rows before it are filled while the later ones and the
// program-binary pointers keep their earlier values, null in a fresh table. Such a table must not
// be used for drawing.
struct GlFunctions {
// The semicolon belongs to the macro because the rows follow one another without separators. The
// pointer types come from gl3.h, which declares them even with its prototypes turned off.
#define TARNFELL_GL_MEMBER(upper, name) PFNGL##upper##PROC name = nullptr;
    TARNFELL_GL_FUNCTIONS(TARNFELL_GL_MEMBER)
#undef TARNFELL_GL_MEMBER
    // Program binaries: null where the context has none (a web page's).
    PFNGLGETPROGRAMBINARYPROC GetProgramBinary = nullptr;
    // Load looks up these three independently and reports none of them, so test each pointer for
    // null before calling it.
    PFNGLPROGRAMBINARYPROC ProgramBinary = nullptr;
    PFNGLPROGRAMPARAMETERIPROC ProgramParameteri = nullptr;

    // Fills the table through `lookup` (the windowing library's GetProcAddress). Answers the
    // name of the first missing entry point, or an empty string.
    std::string Load(void* (*lookup)(const char*));
};

}  // namespace Engine
