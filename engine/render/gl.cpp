/*
 * Compiles and links shader programs for either GL dialect, and holds the serial that tells which
 * context is current. make_program sends both stages through compile, which rewrites each source
 * for the dialect context_is_es reports, so a context has to be current first. The serial is one
 * process-wide value handed in from outside; it is not read back from the driver.
 */
#include "engine/render/gl.h"

#include <string_view>

namespace engine::gl {

namespace {
uint64_t g_serial = 0;
// Counting starts at 1 because serial 0 stands for no context.
uint64_t g_next = 1;

GLuint compile(GLenum kind, const char* source, std::string& error) {
  const std::string text = source_for_context(source, context_is_es());
  const char* text_ptr = text.c_str();
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &text_ptr, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    GLsizei n = 0;
    glGetShaderInfoLog(s, sizeof log, &n, log);
    // The length GL reports leaves out the closing null, so the string ends with the message, cut
    // to what the buffer holds.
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

bool context_is_es() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return !epoxy_is_desktop_gl();
#endif
}

std::string source_for_context(const char* source, bool es) {
  std::string_view body(source);
  // The line is recognised only at the very first character, so a source must not begin with a
  // blank or a newline before it.
  if (body.starts_with("#version")) {
    const size_t end = body.find('\n');
    body.remove_prefix(end == std::string_view::npos ? body.size() : end + 1);
  }
  // A fragment shader in ES has no default float precision; highp keeps the fog, the rounded
  // corners and the text's edges as the desktop computes them.
  std::string out = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
  out.append(body);
  return out;
}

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
  // While attached, a shader is only marked for deletion; GL frees it together with the program.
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
