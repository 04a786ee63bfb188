// The components of texts in the world: the fade of a 3D text, the copies of a name or a text,
// and the turn toward the camera, on a scene run frame by frame.
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/model/FaceCamera.h"
#include "engine/model/MainCamera.h"
#include "engine/model/TextMeshCopyName.h"
#include "engine/model/TextMeshCopyText.h"
#include "engine/model/TextMeshFadeAlpha.h"
#include "engine/model/TextRenderer.h"

namespace vox {
namespace {

TEST(TextMeshFadeAlphaTest, HoldsForTheDelayThenFadesOverTheDuration) {
  struct Case {
    double frameSeconds;
  };
  // The three frame lengths differ in how they meet the marks: 0.1 and 1/60 reach 0.5 s on a frame
  // boundary, while 0.07 steps from 0.49 to 0.56, so the delay ends in the middle of a frame.
  for (const Case c : {Case{0.1}, Case{1.0 / 60.0}, Case{0.07}}) {
    Scene scene;
    GameObject& object = scene.CreateObject("Popup");
    auto& text = object.AddComponent<TextRenderer>();
    text.materials.front().color = glm::vec4(0.9f, 0.4f, 0.2f, 1.0f);
    auto& fade = object.AddComponent<TextMeshFadeAlpha>();
    fade.delay = 0.5f;
    fade.duration = 1.0f;
    // A reference, so each check below reads the alpha the fade has just written.
    const glm::vec4& colour = text.materials.front().color;

    // The rate is the starting alpha over the duration, here 1.0 / 1.0.
    scene.RunFrame(c.frameSeconds);  // first activation: the fade is set up
    EXPECT_FLOAT_EQ(fade.perSecond, 1.0f);
    // Times are measured from the end of the activation frame. Both loops stop before a frame that
    // would pass their mark; the 1e-9 absorbs rounding in the summed frame times, so five frames
    // of 0.1 still reach 0.5.
    const double start = scene.clock.time;
    while (scene.clock.time + c.frameSeconds <= start + 0.5 + 1e-9) scene.RunFrame(c.frameSeconds);
    EXPECT_FLOAT_EQ(colour.a, 1.0f) << "unchanged through the delay, frames of " << c.frameSeconds;
    while (scene.clock.time + c.frameSeconds <= start + 1.5 + 1e-9) scene.RunFrame(c.frameSeconds);
    // With frames of 0.07 the loop ends 1.47 s after the start, leaving 0.03. The alpha matches
    // only if the frame that crossed the delay faded for its 0.06 s past the mark, not for its
    // full 0.07.
    const double left = start + 1.5 - scene.clock.time;  // under one frame short of the end
    EXPECT_NEAR(colour.a, left, 1e-4) << c.frameSeconds;
    // One frame already passes the end; the second puts the alpha at least a whole frame's fade
    // below zero, beyond any rounding. For 0.07 that is 0.03 - 0.14 = -0.11.
    scene.RunFrame(c.frameSeconds);
    scene.RunFrame(c.frameSeconds);
    EXPECT_LT(colour.a, 0.0f) << "the alpha is not clamped";
    EXPECT_FLOAT_EQ(colour.r, 0.9f);
    EXPECT_FLOAT_EQ(colour.g, 0.4f);
    EXPECT_FLOAT_EQ(colour.b, 0.2f);
    EXPECT_FALSE(object.IsDestroyed()) << "removing the text is not the fade's task";
  }
}

TEST(TextMeshFadeAlphaTest, TheRateComesFromTheAlphaAtActivation) {
  Scene scene;
  GameObject& object = scene.CreateObject("Popup");
  auto& text = object.AddComponent<TextRenderer>();
  text.materials.front().color.a = 0.5f;
  auto& fade = object.AddComponent<TextMeshFadeAlpha>();
  fade.duration = 2.0f;
  scene.RunFrame(0.1);
  // 0.5 of alpha over 2 seconds; a rate that assumed a full alpha would be 0.5.
  EXPECT_FLOAT_EQ(fade.perSecond, 0.25f);
  // Ten frames make one second: 0.5 - 1 * 0.25 = 0.25.
  for (int i = 0; i < 10; ++i) scene.RunFrame(0.1);
  EXPECT_NEAR(text.materials.front().color.a, 0.25f, 1e-5f);
  scene.clock.timeScale = 0.0;  // game time: a paused game holds the fade
  // Another second of unscaled time would have brought the alpha down to 0.
  for (int i = 0; i < 10; ++i) scene.RunFrame(0.1);
  EXPECT_NEAR(text.materials.front().color.a, 0.25f, 1e-5f);
}

TEST(TextMeshCopyTest, ShowsTheSourcesNameOrTextEveryFrame) {
  Scene scene;
  GameObject& player = scene.CreateObject("Player");
  GameObject& tag = scene.CreateObject("Name Tag");
  tag.SetParent(&player);
  auto& tagText = tag.AddComponent<TextRenderer>();
  tag.AddComponent<TextMeshCopyName>().source = &player;
  GameObject& shadow = scene.CreateObject("Shadow");
  auto& shadowText = shadow.AddComponent<TextRenderer>();
  // This makes a chain: the player's name goes to the tag's text, and that text to the shadow.
  shadow.AddComponent<TextMeshCopyText>().source = &tagText;
  GameObject& orphan = scene.CreateObject("Orphan");
  auto& orphanText = orphan.AddComponent<TextRenderer>();
  orphanText.text = "kept";
  orphan.AddComponent<TextMeshCopyName>();  // no source: nothing to copy

  // Only the tag is checked after one frame. The shadow gets a second one, so the test does not
  // depend on which copy runs first within a frame.
  scene.RunFrame(0.02);
  EXPECT_EQ(tagText.text, "Player");
  scene.RunFrame(0.02);
  EXPECT_EQ(shadowText.text, "Player");
  player.name = "ada";  // a name that arrives later, as the network gives it
  // Two frames again, one for each link of the chain.
  scene.RunFrame(0.02);
  scene.RunFrame(0.02);
  EXPECT_EQ(tagText.text, "ada");
  EXPECT_EQ(shadowText.text, "ada");
  EXPECT_EQ(orphanText.text, "kept");
}

TEST(FaceCameraTest, LooksTheWayTheCameraLooksAndStaysWithoutOne) {
  Scene scene;
  GameObject& object = scene.CreateObject("Sign");
  object.AddComponent<FaceCamera>();
  // A turn away from the identity, so that a reset rotation would show: w is cos(0.15), about
  // 0.989, not 1.
  const glm::quat start = glm::angleAxis(0.3f, glm::vec3(0.0f, 1.0f, 0.0f));
  object.transform.rotation = start;
  scene.RunFrame(0.02);
  EXPECT_FLOAT_EQ(object.transform.rotation.w, start.w) << "no camera: left as it was";

  // Unit vectors, since they are compared with a rotated unit axis. Straight down is the special
  // case: it is parallel to the world's up axis.
  const glm::vec3 forwards[] = {glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f)), glm::normalize(glm::vec3(0.0f, -0.5f, -1.0f)),
                                glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
  for (const glm::vec3& forward : forwards) {
    MainCamera::Of(scene).forward = forward;
    scene.RunFrame(0.02);
    // The object's front is its local +z, which must point along the camera's forward, not back at
    // the camera.
    const glm::vec3 facing = object.transform.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(glm::distance(facing, forward), 0.0f, 1e-4f) << forward.x << " " << forward.y << " " << forward.z;
    // Looking straight down leaves no unique level side direction, so only the facing is checked
    // there. The tilted vector has y of about -0.45 and is still checked.
    if (std::abs(forward.y) < 0.99f) {
      const glm::vec3 right = object.transform.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
      EXPECT_NEAR(right.y, 0.0f, 1e-4f) << "upright: its sides stay level";
    }
  }
}

}  // namespace
}  // namespace vox
