/*
 * Gives a floor's focus and unfocus calls empty bodies.
 */
#include "floors/Floor.h"

void Floor::on_focus() {}

void Floor::on_unfocus() {}
