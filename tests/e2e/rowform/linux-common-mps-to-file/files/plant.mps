*<meta creator='lp_solve v5.5'>
*<meta rows=4>
*<meta columns=4>
*<meta equalities=1>
*<meta integers=1>
*<meta origsense='MAX'>
*
NAME                  
OBJSENSE
 MAX
ROWS
 N  R0      
 L  assembly
 L  painting
 G  wood_supply
 E  stock_balance
COLUMNS
    MARK0000  'MARKER'                 'INTORG'
    chairs    R0        12.000000000   assembly  2.0000000000
    chairs    painting  0.5000000000   wood_supply  4.0000000000
    chairs    stock_balance  1.0000000000
    MARK0001  'MARKER'                 'INTEND'
    tables    R0        9.0000000000   assembly  3.0000000000
    tables    painting  1.2500000000   wood_supply  6.0000000000
    tables    stock_balance  -0.500000000
    overtime  R0        -0.350000000   assembly  -1.000000000
    stock_change  R0        -1.500000E-5   stock_balance  -1.000000000
RHS
    RHS       assembly  120.00000000   painting  45.000000000
    RHS       wood_supply  30.000000000   stock_balance  8.0000000000
RANGES
    RGS       wood_supply  170.00000000
BOUNDS
 LO BND       chairs    0.0000000000
 UP BND       chairs    40.000000000
 LO BND       tables    2.0000000000
 UP BND       overtime  16.000000000
 LO BND       stock_change  -50.00000000
ENDATA
