#pragma once
// Band report engine (templates of our own, layout, rendering, preview).
