#include "Render.h"
#include "base/Trace.h"

TEST_F(Render, Smoke)
{
    std::string out = render("<html><head><title>T</title></head><body><h1>Head</h1><p>Hello <b>bold</b>\nworld.</p>"
                             "<ul><li>one<li>two</ul><ol><li>a<li>b</ol><pre>\nx  y\n z</pre><table><tr><td>c1<td>c2"
                             "<tr><td>long cell<td>x</table><hr></body></html>");
    std::printf("[%s]\n", out.c_str());
}
