/*
 * Draws the visible regions of the voxel world in two passes with one shader program. Init builds
 * the program and must succeed before Draw does anything. Draw culls the regions against the
 * camera's frustum, sets the uniforms shared by both passes, then draws the opaque meshes and
 * after them the translucent ones, changing only the GL state and the two pass uniforms in
 * between. DrawMesh counts into the statistics as it goes, so they describe the latest Draw.
 */
#include "engine/render/VoxelRenderer.h"

#include <algorithm>
#include <vector>

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace vox {

namespace {

// Attribute locations 0 to 4 follow the field order of MeshVertex, and the vertex array must be
// set up with the same numbers. Layer and crack are passed flat because they are indexes, not
// quantities to blend across a triangle. There is no version line, as ShaderProgram puts it in
// front.
constexpr const char* kVertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aLayer;
layout(location = 4) in float aCrack;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
out vec3 vNormal;
out vec2 vUv;
flat out float vLayer;
flat out float vCrack;
out float vDistance;
void main() {
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  vNormal = aNormal;
  vUv = aUv;
  vLayer = aLayer;
  vCrack = aCrack;
  vDistance = length(aPosition - uCameraPosition);
}
)";

// The crack picture darkens the surface where it is drawn (its alpha says where), so any picture,
// even a plain one, reads as damage on every kind.
constexpr const char* kFragmentSource = R"(
uniform sampler2DArray uTextures;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uAlphaCutoff;
uniform float uMaxAlpha;
in vec3 vNormal;
in vec2 vUv;
flat in float vLayer;
flat in float vCrack;
in float vDistance;
out vec4 fragColor;
void main() {
  vec4 base = texture(uTextures, vec3(vUv, vLayer));
  if (base.a < uAlphaCutoff) discard;
  if (vCrack >= 0.0) {
    vec4 crack = texture(uTextures, vec3(vUv, vCrack));
    base.rgb *= mix(vec3(1.0), crack.rgb, crack.a);
  }
  float sun = max(dot(normalize(vNormal), -uSunDirection), 0.0);
  vec3 color = base.rgb * (uAmbient + uSunColor * sun);
  float fog = clamp((vDistance - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor, fog), min(base.a, uMaxAlpha));
}
)";

glm::vec3 Centre(const RegionBatch& region) { return 0.5f * (region.min + region.max); }

}  // namespace

bool VoxelRenderer::Init(GlDialect dialect, std::string& error) {
  if (!program_.Build(dialect, kVertexSource, kFragmentSource, error)) return false;
  // These two locations are kept because they are set twice a frame; Draw looks the others up by
  // name. They belong to this one program, so a rebuild has to fetch them again.
  alphaCutoff_ = program_.Uniform("uAlphaCutoff");
  maxAlpha_ = program_.Uniform("uMaxAlpha");
  return true;
}

void VoxelRenderer::Release() { program_.Release(); }

void VoxelRenderer::SetPassUniforms(float alphaCutoff, float maxAlpha) const {
  // glUniform writes to the program in use, so this may only be called after program_.Use().
  glUniform1f(alphaCutoff_, alphaCutoff);
  glUniform1f(maxAlpha_, maxAlpha);
}

void VoxelRenderer::DrawMesh(const GpuMesh* mesh) {
  if (mesh == nullptr || mesh->Empty()) return;
  mesh->Draw();
  ++stats_.drawCalls;
  // Three indices make a triangle; a single voxel face has six and adds 2.
  stats_.triangles += mesh->IndexCount() / 3;
}

void VoxelRenderer::Draw(const Camera& camera, const TextureArray& textures, std::span<const RegionBatch> regions,
                         const WorldLighting& lighting) {
  // Reset before the early return, so a Draw without a program reports zeros and not the previous
  // frame's numbers.
  stats_ = RenderStats{};
  if (program_.Handle() == 0) return;
  const Frustum frustum = camera.ViewFrustum();
  std::vector<const RegionBatch*> visible;
  visible.reserve(regions.size());
  for (const RegionBatch& region : regions) {
    if (frustum.IntersectsBox(region.min, region.max)) {
      // The list holds pointers into `regions`, which lets the later sort move pointers only and
      // leave the caller's order alone.
      visible.push_back(&region);
    } else {
      ++stats_.regionsCulled;
    }
  }
  stats_.regionsDrawn = static_cast<int>(visible.size());

  program_.Use();
  textures.Bind(0);
  // A sampler uniform takes the texture unit's number, so this 0 must match the unit given to
  // Bind.
  glUniform1i(program_.Uniform("uTextures"), 0);
  glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(camera.ViewProjection()));
  glUniform3fv(program_.Uniform("uCameraPosition"), 1, glm::value_ptr(camera.position));
  // The shader uses a plain dot product with the normal, so the length would scale the light: the
  // default direction is about 1.11 long and would shine 11% too bright. A zero vector has no
  // direction and must not be passed.
  const glm::vec3 sunDirection = glm::normalize(lighting.sunDirection);
  glUniform3fv(program_.Uniform("uSunDirection"), 1, glm::value_ptr(sunDirection));
  glUniform3fv(program_.Uniform("uSunColor"), 1, glm::value_ptr(lighting.sunColor));
  glUniform3fv(program_.Uniform("uAmbient"), 1, glm::value_ptr(lighting.ambient));
  glUniform3fv(program_.Uniform("uFogColor"), 1, glm::value_ptr(lighting.fogColor));
  // With the defaults 20 and 40, a surface 30 units from the camera is half fog, and one at 40 or
  // beyond is entirely fog colour.
  glUniform1f(program_.Uniform("uFogStart"), lighting.fogStart);
  glUniform1f(program_.Uniform("uFogEnd"), lighting.fogEnd);

  // The end of this method switches depth test, culling and blending off, so every frame has to
  // set the whole state again.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The meshes run counter-clockwise around their outward normals in right-handed arithmetic; the
  // left-handed camera shows them mirrored, so their front faces turn clockwise on the screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  // Texels with alpha below one half are dropped and leave no depth, so whatever lies behind a
  // hole can still be drawn there.
  SetPassUniforms(0.5f, 1.0f);
  for (const RegionBatch* region : visible) DrawMesh(region->opaque);

  // Blending is order-dependent: farthest first, so nearer water lies over farther water.
  std::sort(visible.begin(), visible.end(), [&](const RegionBatch* a, const RegionBatch* b) {
    // Squared distances sort the same as real ones and spare the root: regions 30 and 10 units
    // away compare as 900 and 100, and the first is drawn first. The order is per region, not per
    // triangle.
    const glm::vec3 da = Centre(*a) - camera.position;
    const glm::vec3 db = Centre(*b) - camera.position;
    return glm::dot(da, da) > glm::dot(db, db);
  });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The depth left by the opaque pass still hides water behind solid ground, but water no longer
  // writes depth, so one translucent face cannot blot out another drawn after it.
  glDepthMask(GL_FALSE);
  // The low cutoff drops just the nearly invisible texels. waterAlpha is a ceiling, not a factor:
  // at 0.7, a texel of alpha 1.0 is drawn at 0.7 and one of 0.3 stays at 0.3.
  SetPassUniforms(0.01f, lighting.waterAlpha);
  for (const RegionBatch* region : visible) DrawMesh(region->translucent);

  // What the user interface drawn next expects.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(0);
}

}  // namespace vox
