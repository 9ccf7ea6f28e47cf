#include "engine/render/gl.h"

namespace engine::gl {

namespace {
uint64_t g_serial = 0;
uint64_t g_next = 1;

GLuint compile(GLenum kind, const char* source, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    GLsizei n = 0;
    glGetShaderInfoLog(s, sizeof log, &n, log);
    error.assign(log, static_cast<size_t>(n));
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

uint64_t context_serial() { return g_serial; }
uint64_t new_context_serial() { return g_next++; }
void set_current_context(uint64_t serial) { g_serial = serial; }

GLuint make_program(const char* vertex_source, const char* fragment_source, std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    GLsizei n = 0;
    glGetProgramInfoLog(p, sizeof log, &n, log);
    error.assign(log, static_cast<size_t>(n));
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace engine::gl
