/*
 * Resolves the listed entry points in order and stops at the first one missing, then looks up the
 * three program-binary ones, whose absence leaves a null pointer and is not reported as a failure.
 */
#include "platform/render/GlFunctions.h"

namespace Engine {

std::string GlFunctions::Load(void* (*lookup)(const char*)) {
#define TARNFELL_GL_LOAD(upper, fn)                              \
    fn = reinterpret_cast<PFNGL##upper##PROC>(lookup("gl" #fn)); \
    if (!fn) return "gl" #fn;
    TARNFELL_GL_FUNCTIONS(TARNFELL_GL_LOAD)
#undef TARNFELL_GL_LOAD
    GetProgramBinary = reinterpret_cast<PFNGLGETPROGRAMBINARYPROC>(lookup("glGetProgramBinary"));
    ProgramBinary = reinterpret_cast<PFNGLPROGRAMBINARYPROC>(lookup("glProgramBinary"));
    ProgramParameteri =
        reinterpret_cast<PFNGLPROGRAMPARAMETERIPROC>(lookup("glProgramParameteri"));
    return {};
}

}  // namespace Engine
