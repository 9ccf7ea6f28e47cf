#pragma once
// What the renderer needs of OpenGL: epoxy (the browser's WebGL 2 as OpenGL ES 3.0 in a page),
// shader programs, and a serial number of the context. GL names (buffers, textures) are only
// valid in the context that made them; meshes and textures remember the serial they were
// uploaded under and upload again in a new context.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstdint>
#include <string>

namespace engine::gl {

// The serial of the GL context the engine draws with, 0 when there is none.
uint64_t context_serial();
// Windows call these: a serial for a new context, and which one is current now (0: none).
uint64_t new_context_serial();
void set_current_context(uint64_t serial);

// Whether the current context is OpenGL ES (WebGL 2 in a page) rather than desktop OpenGL.
bool context_is_es();
// A shader's source for the current context: its `#version` line (if any) swapped for the one the
// context takes, with ES's default precisions after it. The rest is GLSL both dialects share.
std::string source_for_context(const char* source, bool es);

// Compiles and links a program; 0 with `error` filled when the driver refuses it.
GLuint make_program(const char* vertex_source, const char* fragment_source, std::string& error);

}  // namespace engine::gl
