// Why a stopped vehicle stands: held at the edge of an intersection by a red or amber
// light, by a left turn that must give way, or by a full road beyond; or queued behind
// another vehicle. One reason per stopped vehicle and frame.
#pragma once

class City;
class Vehicle;

enum StopReason { AtLight, Yielding, NoRoom, Behind, stopReasons };

// For a vehicle whose stopped() is true, as the step that stopped it left it.
StopReason stopReason(const Vehicle& vehicle, const City& city);
