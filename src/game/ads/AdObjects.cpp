/*
 * Builds the scene objects for the ads and wires them together: the ad component with its banner,
 * and the controls with a video button and two sky buttons. The order of creation matters, since
 * the banner must exist before the ad component and the buttons before the list that refers to
 * them. The returned AdObjects points at what was made and owns nothing.
 */
#include "game/ads/AdObjects.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/model/SkyColor.h"
#include "game/ads/AdControls.h"
#include "game/ads/AndroidAds.h"
#include "game/ads/WatchVedio.h"

namespace vox {

namespace {

GameObject& CreateChild(Scene& scene, const char* name, GameObject* parent) {
  GameObject& object = scene.CreateObject(name);
  if (parent != nullptr) object.SetParent(parent);
  return object;
}

GameObject& CreateSkyButton(Scene& scene, GameObject& controls, const char* name, const char* label, glm::vec4 sky) {
  GameObject& object = CreateChild(scene, name, &controls);
  UIButton& button = object.AddComponent<AdButton>().button;
  button.label = label;
  // The colour is copied into the handler, but the scene is held by reference and must outlive the
  // button.
  button.onClick = [&scene, sky] { SkyColor::Of(scene).color = sky; };
  object.SetActive(false);  // until WatchVedio finds the unlock
  return object;
}

}  // namespace

AdObjects CreateAdObjects(Scene& scene, GameObject* parent) {
  AdObjects made;
  GameObject& adsObject = CreateChild(scene, "AndroidAds", parent);
  // The banner first: an ad component that is not the first of the run destroys its object, and
  // the banner with it.
  GameObject& banner = CreateChild(scene, "MoreGames", &adsObject);
  banner.AddComponent<AdBanner>();
  banner.SetActive(false);
  AndroidAds& ads = adsObject.AddComponent<AndroidAds>();
  // Only the component registered as first is given the banner and reported; otherwise `ads` and
  // `moreGames` keep their initial values, since those objects are about to go.
  if (AndroidAds::First() == &ads) {
    ads.Obj = &banner;
    made.ads = &ads;
    made.moreGames = &banner;
  }

  GameObject& controls = CreateChild(scene, "AdControls", parent);
  controls.AddComponent<AdControls>();
  GameObject& watchObject = CreateChild(scene, "WatchVideo", &controls);
  WatchVedio& watch = watchObject.AddComponent<WatchVedio>();
  UIButton& watchButton = watchObject.AddComponent<AdButton>().button;
  watchButton.label = "Watch a video";
  // The handler refers to the component on the same object, so the two must stay together.
  watchButton.onClick = [&watch] { watch.Blast(); };
  made.watch = &watch;
  made.daySky = &CreateSkyButton(scene, controls, "DaySkyButton", "Day sky", SkyColor::kDay);
  made.duskSky = &CreateSkyButton(scene, controls, "DuskSkyButton", "Dusk sky", kDuskSky);
  // Filled last, once all three objects exist. The video button comes first, then day and dusk.
  watch.Buttons = {&watchObject, made.daySky, made.duskSky};
  return made;
}

}  // namespace vox
