#pragma once

#include "tools/sfx/buffer.h"

// One function per sound; each returns the raw mix, which the catalog then trims, fades and
// normalises. Families share a file.
namespace hb::sfx {

// Balls and cups (recipes_ball.cpp).
Buffer CupColourDing();     // A cup carrier turning colour, or a ball landing on a box.
Buffer PaintSplatWet();     // A paint ball bursting on impact.
Buffer PaintSplatHeavy();   // The other impact variant: lower, with a second squelch.
Buffer ThrowWhooshQuick();  // A ball leaving the hand.
Buffer ThrowWhooshLong();   // The other throw variant: slower and heavier.

// The brawl (recipes_fight.cpp).
Buffer KickBody();
Buffer KickSnap();
Buffer KickThud();
Buffer PunchJab();
Buffer PunchSwingHit();
Buffer BrawlStart();  // Both sides charging: a rush, a drum hit and a war cry.

// Bomb bursts (recipes_burst.cpp); a bomb plays both at once.
Buffer WaterBalloonBurst();
Buffer BarrelBreak();

// Interface (recipes_ui.cpp).
Buffer ButtonClick();
Buffer SlotSpin();  // The power gauge spinning like a slot reel.

// End of match (recipes_jingle.cpp).
Buffer LoseJingle();
Buffer WinFanfare();

// Hurt voices (recipes_voice.cpp): five different people, so repeated hits do not sound
// like one voice on a loop.
Buffer HurtOof();
Buffer HurtOw();
Buffer HurtUgh();
Buffer HurtAh();
Buffer HurtEh();

}  // namespace hb::sfx
