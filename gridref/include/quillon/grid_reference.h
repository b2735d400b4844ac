/* Placeholder until the grid reference text lands. */
#ifndef QUILLON_GRID_REFERENCE_H
#define QUILLON_GRID_REFERENCE_H
#endif
