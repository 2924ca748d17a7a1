#pragma once

namespace soundgen {

// Attack, decay to a sustain level, release once the gate closes. The release ends exactly at
// zero after `release` seconds, so a note never stops with a jump. Times are seconds.
class Envelope {
public:
    Envelope(double attack, double decay, double sustain, double release);

    // Level 0..1 at time t after the note's start, for a note held for gate seconds.
    double Value(double t, double gate) const;

    // How long a note held for gate seconds sounds, release included.
    double Length(double gate) const { return gate + mRelease; }

private:
    double Held(double t) const;

    double mAttack;
    double mDecay;
    double mSustain;
    double mRelease;
};

}  // namespace soundgen
