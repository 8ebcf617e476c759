// The "physics" attribute: comma-separated key=value pairs giving a fixture its
// material and its body a type.

#include "engine/base/Log.h"
#include "level/SVGNumbers.h"
#include "level/SVGParser.h"
#include "level/ShapeCheck.h"

namespace {

// A value Box2D cannot take keeps what was there before.
void setMaterial(float& field, const std::string& key, const std::string& text) {
    const float v = readDouble(text);
    if (isUsablePhysicalValue(v)) {
        field = v;
        return;
    }
    engine::log("SVGParser: physics %s=%s is out of range; keeping %g", key.c_str(), text.c_str(),
                static_cast<double>(field));
}

void applyPair(SVGParser::ElementPhysics& p, const std::string& key, const std::string& value) {
    if (key == "isSensor")
        p.sensor = readFlag(value);
    else if (key == "fixedRotation")
        p.fixedRotation = readFlag(value);
    else if (key == "restitution")
        setMaterial(p.restitution, key, value);
    else if (key == "density")
        setMaterial(p.density, key, value);
    else if (key == "friction")
        setMaterial(p.friction, key, value);
    else if (key == "type" && value == "static")
        p.type = b2_staticBody;
    else if (key == "type" && value == "kinematic")
        p.type = b2_kinematicBody;
    else if (key == "type" && value == "dynamic")
        p.type = b2_dynamicBody;
}

}  // namespace

SVGParser::ElementPhysics SVGParser::elementPhysics() const {
    ElementPhysics p{settings_.defaultRestitution, settings_.defaultFriction,
                     settings_.defaultDensity};
    if (!physicsAttribs_.empty()) {
        std::vector<std::string> pairs;
        split(physicsAttribs_, ",", pairs);
        std::vector<std::string> parts;
        for (const std::string& pair : pairs) {
            parts.clear();
            split(pair, "=", parts);
            applyPair(p, parts[0], parts.size() > 1 ? parts[1] : std::string());
        }
    }
    if (p.type == b2_staticBody && p.density != 0)
        p.type = b2_dynamicBody;
    return p;
}

void SVGParser::createFixture(b2FixtureDef& def, b2Body* body, const ElementPhysics& p) {
    def.friction = p.friction;
    def.restitution = p.restitution;
    def.isSensor = p.sensor;
    if (!def.shape)
        return;
    // Box2D recomputes the body's mass for every fixture created with a density,
    // which makes a long path quadratic; the density goes on afterwards and the
    // mass is computed once, in setBodyType.
    def.density = 0;
    body->CreateFixture(&def)->SetDensity(p.density);
    def.density = p.density;
}

void SVGParser::setBodyType(b2Body* body, const ElementPhysics& p) {
    body->SetType(p.type);
    body->SetFixedRotation(p.fixedRotation);
    body->ResetMassData();
    // This Box2D leaves a dynamic body without mass weightless where older ones
    // gave it one kilogram; level bodies keep falling.
    if (p.type == b2_dynamicBody && body->GetMass() == 0) {
        const b2MassData unit{1.0f, b2Vec2_zero, 0.0f};
        body->SetMassData(&unit);
    }
}

void SVGParser::applyPhysicsPropertiesInFixture(b2FixtureDef& def, b2Body* body) {
    const ElementPhysics p = elementPhysics();
    createFixture(def, body, p);
    setBodyType(body, p);
}
