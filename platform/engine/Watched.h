#pragma once
// A value that tells its owner whenever it is written, so what depends on it (the physics body
// of a collider) hears of a change where it happens instead of looking for one each frame. It
// reads as the value it holds and is written whole: =, and for vectors and quaternions +=, -=,
// *=, /=. The parts of a vector or quaternion read through value() (`t->localPosition.value().x`),
// so that no write to one part can slip past the owner.
//
// The owner declares `void ValueChanged()` and befriends Watched.
#include <type_traits>

#include "platform/engine/Math.h"

namespace Engine {

template <class T, class Owner, class = void>
class Watched;

// A number or a switch.
template <class T, class Owner>
class Watched<T, Owner, std::enable_if_t<std::is_arithmetic_v<T>>> {
  public:
    Watched(Owner* owner, T value) : value_(value), owner_(owner) {}
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched& other) { return *this = other.value_; }
    Watched& operator=(T value) {
        value_ = value;
        owner_->ValueChanged();
        return *this;
    }
    operator T() const { return value_; }
    T value() const { return value_; }

  private:
    T value_;
    Owner* owner_;
};

// What vectors and quaternions share: the whole value is read as itself and written whole.
template <class V, class Owner>
class WatchedWhole : public V {
  public:
    WatchedWhole(Owner* owner, const V& value) : V(value), owner_(owner) {}
    WatchedWhole(const WatchedWhole&) = delete;
    const V& value() const { return *this; }

  protected:
    void Set(const V& value) {
        V::operator=(value);
        owner_->ValueChanged();
    }

  private:
    Owner* owner_;
};

template <class Owner>
class Watched<Vector3, Owner> : public WatchedWhole<Vector3, Owner> {
    using Base = WatchedWhole<Vector3, Owner>;

  public:
    using Base::Base;
    using Base::value;
    Watched& operator=(const Watched& other) { return *this = other.value(); }
    Watched& operator=(const Vector3& v) {
        Base::Set(v);
        return *this;
    }
    template <class S>
    Watched& operator+=(const S& s) {
        return *this = value() + s;
    }
    template <class S>
    Watched& operator-=(const S& s) {
        return *this = value() - s;
    }
    template <class S>
    Watched& operator*=(const S& s) {
        return *this = value() * s;
    }
    template <class S>
    Watched& operator/=(const S& s) {
        return *this = value() / s;
    }

  private:
    using Vector3::x, Vector3::y, Vector3::z, Vector3::r, Vector3::g, Vector3::b, Vector3::s,
        Vector3::t, Vector3::p;
    using Vector3::operator[], Vector3::operator++, Vector3::operator--, Vector3::operator%=,
        Vector3::operator&=, Vector3::operator|=, Vector3::operator^=, Vector3::operator<<=,
        Vector3::operator>>=;
};

template <class Owner>
class Watched<Quaternion, Owner> : public WatchedWhole<Quaternion, Owner> {
    using Base = WatchedWhole<Quaternion, Owner>;

  public:
    using Base::Base;
    using Base::value;
    Watched& operator=(const Watched& other) { return *this = other.value(); }
    Watched& operator=(const Quaternion& q) {
        Base::Set(q);
        return *this;
    }
    template <class S>
    Watched& operator*=(const S& s) {
        return *this = value() * s;
    }

  private:
    using Quaternion::x, Quaternion::y, Quaternion::z, Quaternion::w;
    using Quaternion::operator[], Quaternion::operator+=, Quaternion::operator-=,
        Quaternion::operator/=;
};

}  // namespace Engine
