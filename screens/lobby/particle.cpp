/*
 * Creates one spark and moves it until it has faded. Run builds the image, gives it random motion
 * and hands it to `obj`; from then on Update drives it and ends it through Destroy.
 */
#include "screens/lobby/particle.hpp"

#include <cmath>
#include <memory>

#include "engine/xoshiro256.hpp"
#include "platform/core/element.hpp"
#include "platform/ui/image.hpp"
#include "screens/element_factory.hpp"

namespace kestrune {

Particle& Particle::Run(Element& obj, Vec2 position, Xoshiro256& random) {
    const ElementFactory factory(obj.GetStage());
    std::unique_ptr<Element> spark = factory.CreateImage("", "Images/particle", {0, 0});
    if (Image* image = spark->GetComponent<Image>()) image->is_raycast_target = false;
    Particle& particle = spark->AddComponent<Particle>();
    particle._speed = random.Real(10, 50);
    particle._rotation = random.Real(0, 360);
    particle._direction = random.Real(0, 360);
    spark->rotation = random.Real(0, 360);
    spark->position = position;
    // Ownership goes to `obj`; the returned reference is good only while the spark lives.
    obj.AddChild(std::move(spark));
    return particle;
}

void Particle::Update(float dt) {
    Element& spark = GetElement();
    constexpr float DEGREES = 3.14159265f / 180.0f;
    const float along = _speed * dt;
    spark.position += Vec2{std::cos(_direction * DEGREES), std::sin(_direction * DEGREES)} * along;
    spark.rotation += _rotation * dt;
    Image* image = spark.GetComponent<Image>();
    if (image == nullptr) {
        spark.Destroy();
        return;
    }
    // Fades per update, while the movement follows `dt`: at a higher frame rate a spark lives
    // shorter and travels less far.
    image->color.a -= FADE_PER_FRAME;
    if (image->color.a <= 0) spark.Destroy();
}

}  // namespace kestrune
