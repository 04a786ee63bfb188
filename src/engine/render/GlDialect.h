#pragma once
// Which OpenGL the context speaks: desktop 3.3 core or OpenGL ES 3.0. One set of shaders serves
// both; only the header in front of them differs.
#include <string_view>

namespace vox {

enum class GlDialect { Desktop33, Es30 };

// The lines every shader source of this dialect starts with.
constexpr std::string_view ShaderHeader(GlDialect dialect) {
  return dialect == GlDialect::Es30 ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DArray;\n"
                                    : "#version 330 core\n";
}

}  // namespace vox
