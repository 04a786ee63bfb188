/*
 * Compiles one vertex and one fragment source, links them and keeps the resulting program handle.
 * Build goes through Compile for each stage, and a failure at any step deletes the GL objects made
 * so far and hands the log back in `error`. A handle of 0 stands for no program, which is the
 * state after Release and after a failed Build.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>

namespace vox {

namespace {

// The info log of a shader or a program, through the matching pair of GL queries.
template <class GetValue, class GetLog>
std::string InfoLog(GLuint object, GetValue getValue, GetLog getLog) {
  GLint length = 0;
  getValue(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) getLog(object, length, nullptr, log.data());
  return log;
}

// The compiled shader, or 0 with the log in `error`.
GLuint Compile(GLenum type, GlDialect dialect, std::string_view source, std::string& error) {
  // GLSL wants the version line before anything else, so the header goes in front. Joining into
  // one std::string also supplies the terminating null that glShaderSource needs when it gets no
  // lengths, and that a string_view does not promise.
  const std::string text = std::string(ShaderHeader(dialect)) + std::string(source);
  const char* pointer = text.c_str();
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &pointer, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() { Release(); }

bool ShaderProgram::Build(GlDialect dialect, std::string_view vertexSource, std::string_view fragmentSource,
                          std::string& error) {
  // The old program goes first, so a failed rebuild leaves the handle at 0 and not on the previous
  // program.
  Release();
  GLuint vertex = Compile(GL_VERTEX_SHADER, dialect, vertexSource, error);
  if (vertex == 0) return false;
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, dialect, fragmentSource, error);
  if (fragment == 0) {
    glDeleteShader(vertex);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it together with the program, so nothing
  // has to keep these two handles.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = "link: " + InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(program);
    return false;
  }
  program_ = program;
  return true;
}

void ShaderProgram::Release() {
  if (program_ != 0) glDeleteProgram(program_);
  // The zero makes a second call, such as the destructor's after an explicit Release, do nothing.
  program_ = 0;
}

void ShaderProgram::Use() const { glUseProgram(program_); }

int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace vox
