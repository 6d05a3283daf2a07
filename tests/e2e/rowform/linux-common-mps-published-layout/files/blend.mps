*NAME:         BLEND
*COMMENTS:     fixed MPS layout in the style of published sample models:
*              "$" comments after the names, and a column's name left
*              blank on the lines that go on with the same column
NAME          BLEND
ROWS
 N  COST      $ Cost of the charge, per ton of the blend as charged $
 G  IRON      $ Iron minimum           tons
 L  IRONX     $ Iron maximum           tons
 L  SLAG      $ Slag limit             tons
 G  LOAD      $ Furnace load           tons
 E  BATCH
COLUMNS
* Ore from the north pit
    ORE1      COST             .31     IRON             .62
              IRONX            .62     SLAG             .20   
              LOAD            1.0      BATCH           1.0
* Ore from the south pit
    ORE2      COST             .24     $ IRON           .99
              IRON             .48     IRONX            .48
              SLAG             .35     $ the worst slag
              LOAD            1.0
    MARKER    'MARKER'                 'INTORG'
              BATCH           1.0      $ still the south pit
* Scrap, bought by the ton
    SCRAP     COST             .45     IRON             .90
              IRONX            .90     LOAD            1.0
              BATCH           1.0
    MARKER    'MARKER'                 'INTEND'
RHS
              IRON            55.      IRONX           70.
              SLAG            25.      $ LOAD          999.
              LOAD           100.
              BATCH          100.
RANGES
    RNG       SLAG            10.      $ from 15 to 25
BOUNDS
 UP           SCRAP           30.      $ what the yard holds
 LO           ORE1            10.
ENDATA
