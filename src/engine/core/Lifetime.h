#pragma once
// Life tokens. Whatever carries one (objects, components) marks it dead when destroyed; a holder of
// the token can tell, even while the memory is still around until frame end.

#include <memory>

namespace engine {

struct LifeToken {
    bool alive = true;
};

class Lifetime {
public:
    Lifetime() : token(std::make_shared<LifeToken>()) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() { token->alive = false; }

    bool IsAlive() const { return token->alive; }
    const std::shared_ptr<LifeToken>& Token() const { return token; }

protected:
    void MarkDead() { token->alive = false; }

private:
    std::shared_ptr<LifeToken> token;
};

}  // namespace engine
