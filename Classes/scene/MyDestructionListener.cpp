/*
 * Both callbacks are empty, so implicit Box2D destructions need no response.
 */
#include "scene/MyDestructionListener.h"

void MyDestructionListener::SayGoodbye(b2Joint*) {}
void MyDestructionListener::SayGoodbye(b2Fixture*) {}
