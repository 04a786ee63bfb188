#pragma once
// Builds the first screen into a scene: the login screen and the popup, each a component on its
// own object with a child panel object that carries its window. The login panel starts shown and
// the popup hidden.
namespace vox {

class NetworkManagerSandbox;
class Scene;
class UILogin;
class UIPopup;

struct LoginScreenObjects {
  UILogin* login = nullptr;
  UIPopup* popup = nullptr;
};

LoginScreenObjects CreateLoginScreen(Scene& scene, NetworkManagerSandbox& manager);

}  // namespace vox
