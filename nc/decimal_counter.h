// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace nc {

// A number kept with its decimal digits, for numbers that follow one another
// a step apart: each next one is found by adding the step's digits, without
// a division per digit.
class DecimalCounter final {
  public:
    explicit DecimalCounter(std::uint64_t step) : m_step(step) {
        for (; step != 0; step /= 10)
            m_stepDigits[m_stepLength++] = static_cast<char>(step % 10);
        // The step's last zeros leave the digits under them as they are.
        while (m_stepZeros < m_stepLength && m_stepDigits[m_stepZeros] == 0)
            ++m_stepZeros;
    }

    void Set(std::uint64_t value) {
        m_value = value;
        m_begin = kEnd;
        do {
            m_digits[--m_begin] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        // Zeros before the first digit, which a carry or the step reaches.
        for (int at = 0; at < m_begin; ++at)
            m_digits[at] = '0';
    }

    // Adds the step, digit by digit; false, with nothing changed, when the
    // sum passes 64 bits.
    bool Next() {
        std::uint64_t sum = 0;
        if (__builtin_add_overflow(m_value, m_step, &sum)) return false;
        m_value = sum;
        int at = kEnd - 1 - m_stepZeros;
        int carry = 0;
        for (int i = m_stepZeros; i < m_stepLength; ++i, --at) {
            const int digit = m_digits[at] - '0' + m_stepDigits[i] + carry;
            carry = digit >= 10 ? 1 : 0;
            m_digits[at] = static_cast<char>('0' + digit - 10 * carry);
        }
        for (; carry != 0; --at) {
            const int digit = m_digits[at] - '0' + 1;
            carry = digit >= 10 ? 1 : 0;
            m_digits[at] = static_cast<char>('0' + digit - 10 * carry);
        }
        // The step's first digit is not zero, nor is a carry's.
        if (at + 1 < m_begin) m_begin = at + 1;
        return true;
    }

    std::uint64_t value() const { return m_value; }
    std::string_view digits() const {
        return {m_digits + m_begin, static_cast<std::size_t>(kEnd - m_begin)};
    }

  private:
    static constexpr int kEnd = 20; // 64 bits have at most 20 digits
    char m_digits[kEnd] = {};
    int m_begin = kEnd;
    std::uint64_t m_value = 0;
    std::uint64_t m_step;
    char m_stepDigits[kEnd] = {}; // from the last digit
    int m_stepLength = 0;
    int m_stepZeros = 0;
};

} // namespace nc
