#pragma once
// What the renderer needs of OpenGL: epoxy, shader programs, and a serial number of the context.
// GL names (buffers, textures) are only valid in the context that made them; meshes and textures
// remember the serial they were uploaded under and upload again in a new context.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>

namespace engine::gl {

// The serial of the GL context the engine draws with, 0 when there is none.
uint64_t context_serial();
// Windows call these: a serial for a new context, and which one is current now (0: none).
uint64_t new_context_serial();
void set_current_context(uint64_t serial);

// Compiles and links a program; 0 with `error` filled when the driver refuses it.
GLuint make_program(const char* vertex_source, const char* fragment_source, std::string& error);

}  // namespace engine::gl
