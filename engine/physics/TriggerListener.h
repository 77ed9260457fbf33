#pragma once

namespace engine {

class Collider2D;

// Mixed into a component to hear about trigger contacts of the colliders on its object.
class TriggerListener {
public:
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerStay2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }

protected:
    ~TriggerListener() = default;
};

}  // namespace engine
