#pragma once
// A linked GL program from one vertex and one fragment source written for both GL dialects: the
// version header (and, for GLES, the default precisions) is put in front of each source here, so
// the sources themselves carry none. Needs a current context.
#include <string>
#include <string_view>

#include "engine/render/GlDialect.h"

namespace vox {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false, with the compiler's or linker's log in `error`, when either fails
  // (the program is then not usable).
  bool Build(GlDialect dialect, std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
  void Release();

  void Use() const;
  // The location of a uniform, -1 when the program has none of that name (setting -1 is a no-op).
  int Uniform(const char* name) const;
  unsigned Handle() const { return program_; }

 private:
  unsigned program_ = 0;
};

}  // namespace vox
