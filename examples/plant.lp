/* A small furniture plant: chairs and tables on three shops, overtime at a
   cost, and a stock that may run below zero (a backlog). */
max: 12 chairs + 9 tables - 0.35 overtime - 0.000015 stock_change;

assembly: 2 chairs + 3 tables - overtime <= 120;
painting: 0.5 chairs + 1.25 tables <= 45;
wood_supply: 30 <= 4 chairs + 6 tables <= 200;
stock_balance: chairs - 0.5 tables - stock_change = 8;

chairs <= 40;
tables >= 2;
overtime <= 16;
stock_change >= -50;

int chairs;
