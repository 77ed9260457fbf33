/*
 * Tints the sprite on trigger events from objects tagged DefendCircle, with no count kept of the
 * circles in touch.
 */
#include "src/match/DefendCircle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

void DefendCircle::OnTriggerEnter2D(engine::Collider2D& c) {
    engine::Log::Line("trigger enter" + c.gameObject().name);
    if (c.gameObject().CompareTag("DefendCircle") && denfendCircle)
        denfendCircle->color = {1, 0, 0, 1};
}

void DefendCircle::OnTriggerStay2D(engine::Collider2D& c) {
    if (c.gameObject().CompareTag("DefendCircle") && denfendCircle)
        denfendCircle->color = {1, 0, 0, 1};
}

// One circle leaving whitens the sprite even if another still overlaps; the other's next stay
// event turns it red again.
void DefendCircle::OnTriggerExit2D(engine::Collider2D& c) {
    if (c.gameObject().CompareTag("DefendCircle") && denfendCircle)
        denfendCircle->color = {1, 1, 1, 1};
}
