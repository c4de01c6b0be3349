-- The showcase's sample database: a month of orders. Run by the sqlite3 program at build
-- time; the database tab opens a copy of the file it makes.
CREATE TABLE orders (
  id       INTEGER PRIMARY KEY,
  customer TEXT NOT NULL,
  product  TEXT NOT NULL,
  qty      INTEGER NOT NULL CHECK (qty >= 0),
  price    DECIMAL(10,2) NOT NULL CHECK (price >= 0),
  ordered  DATE NOT NULL,
  paid     BOOLEAN NOT NULL DEFAULT 0
);
INSERT INTO orders (customer, product, qty, price, ordered, paid) VALUES
  ('北京华联商贸', '办公椅', 12, 368.00, '2024-03-01', 1),
  ('上海东方电子', '显示器 27 寸', 8, 1299.50, '2024-03-02', 1),
  ('广州南方物流', '打印纸 A4', 150, 23.80, '2024-03-03', 0),
  ('深圳创新科技', '笔记本电脑', 5, 5899.00, '2024-03-05', 1),
  ('杭州西湖茶业', '碧螺春礼盒', 40, 168.00, '2024-03-06', 0),
  ('成都天府书店', '台灯', 25, 89.90, '2024-03-08', 1),
  ('武汉长江制造', '文件柜', 6, 720.00, '2024-03-09', 0),
  ('南京紫金文具', '签字笔', 500, 2.50, '2024-03-11', 1),
  ('西安古城旅行', '旅行箱', 18, 459.00, '2024-03-12', 0),
  ('重庆山城火锅', '电磁炉', 30, 239.00, '2024-03-14', 1),
  ('天津港湾贸易', '投影仪', 3, 3280.00, '2024-03-15', 0),
  ('苏州园林设计', '绘图板', 10, 899.00, '2024-03-18', 1),
  ('青岛海滨酒店', '床上用品套装', 60, 318.00, '2024-03-20', 0),
  ('长沙湘江食品', '保温箱', 45, 76.50, '2024-03-22', 1),
  ('厦门鼓浪屿琴行', '电子琴', 4, 1580.00, '2024-03-25', 0),
  ('昆明春城花卉', '花架', 22, 135.00, '2024-03-27', 1);
