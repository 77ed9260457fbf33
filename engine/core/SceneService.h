#pragma once

namespace engine {

// A service a module above the core gives each scene (its physics world): the scene owns it and
// tells it of new components without knowing its type.
class SceneService {
public:
    SceneService() = default;
    SceneService(const SceneService&) = delete;
    SceneService& operator=(const SceneService&) = delete;
    virtual ~SceneService() = default;

    virtual void ComponentsChanged() {}
};

}  // namespace engine
